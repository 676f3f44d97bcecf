/*
 * Keeps a list of quality levels and an index into it, and works out the frame size from the
 * chosen resolution and the current level's scale. The list is never empty and later level changes
 * go through one clamp, so the unchecked lookups by current_ stay in range.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

QualitySettings::QualitySettings() {
    levels_ = {
        {"Very Low", ShadowQuality::Disable, 15, 0, 0}, {"Low", ShadowQuality::Disable, 20, 0, 0},
        {"Medium", ShadowQuality::HardOnly, 20, 0, 1},  {"High", ShadowQuality::All, 40, 2, 2},
        {"Very High", ShadowQuality::All, 70, 4, 3},    {"Ultra", ShadowQuality::All, 150, 4, 4},
    };
    current_ = static_cast<int>(levels_.size()) - 1;
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels, int current) {
    if (levels.empty())
        throw std::invalid_argument("quality settings need at least one level");
    levels_ = std::move(levels);
    SetQualityLevel(current);
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (const auto& level : levels_)
        out.push_back(level.name);
    return out;
}

void QualitySettings::SetQualityLevel(int index) {
    current_ = std::clamp(index, 0, static_cast<int>(levels_.size()) - 1);
}

void QualitySettings::SetShadows(ShadowQuality shadows) {
    levels_[static_cast<std::size_t>(current_)].shadows = shadows;
}

void QualitySettings::SetResolution(int width, int height, bool fullScreen) {
    target_ = {width, height};
    fullScreen_ = fullScreen;
}

Resolution QualitySettings::RenderSize(Resolution screen) const {
    const Resolution size = target_.width <= 0 || target_.height <= 0 ? screen : target_;
    const float scale = current().renderScale;
    // Written as !(scale > 0) so that a NaN scale also gives the unscaled size. A scale of 1 or
    // more never enlarges the frame.
    if (!(scale > 0) || scale >= 1 || size.width <= 0 || size.height <= 0)
        return size;
    // With scale 0.5, 1080 × 1920 becomes 540 × 960; a side of 3 at scale 0.1 rounds to 0 and is
    // raised to 1.
    const auto side = [scale](int n) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(n) * scale)));
    };
    return {side(size.width), side(size.height)};
}

}  // namespace engine
