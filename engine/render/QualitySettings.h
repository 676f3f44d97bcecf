#pragma once

#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };

// What one quality level switches on. The meaning of each level is the game's content; these
// are the knobs the renderer honours.
struct QualityLevel {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    float shadowDistance = 40;
    int antiAliasing = 0;  // multisample count: 0, 2, 4 or 8
    int pixelLights = 4;   // lights beyond the main directional one that are drawn per pixel
    // Share of the rendering resolution the world is drawn at (the overlays keep the window's).
    float renderScale = 1;
    // Panels that blur the frame behind them do; without, they dim it instead.
    bool backdropBlur = true;
    // Particles drawn per camera at most; the rest of each system's cloud is left out.
    int maxParticles = 1 << 20;
};

struct Resolution {
    int width = 0;
    int height = 0;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// The quality level in use and the rendering resolution. Level changes are clamped into the
// list; the resolution is the size of the frame the renderer draws before it is scaled to the
// window (touch positions stay in window pixels).
class QualitySettings {
public:
    // Six levels, "Very Low" to "Ultra", the last one in use.
    QualitySettings();

    const std::vector<QualityLevel>& levels() const { return levels_; }
    // Replaces the list (at least one level) and selects `current`, clamped.
    void SetLevels(std::vector<QualityLevel> levels, int current);
    std::vector<std::string> names() const;

    int qualityLevel() const { return current_; }
    void SetQualityLevel(int index);
    const QualityLevel& current() const { return levels_[static_cast<std::size_t>(current_)]; }

    ShadowQuality shadows() const { return current().shadows; }
    // Changes the current level's shadows; it keeps them if the level is left and taken again.
    void SetShadows(ShadowQuality shadows);

    void SetResolution(int width, int height, bool fullScreen);
    // Back to drawing at the window's own size.
    void ResetResolution() { target_ = {}; }
    bool fullScreen() const { return fullScreen_; }
    // The set size, or `screen` while none is set (or the set one is not positive), times the
    // current level's render scale (at least one pixel a side).
    Resolution RenderSize(Resolution screen) const;

private:
    std::vector<QualityLevel> levels_;
    int current_ = 0;
    Resolution target_;
    bool fullScreen_ = true;
};

}  // namespace engine
