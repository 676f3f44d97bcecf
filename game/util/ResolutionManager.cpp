#include "game/util/ResolutionManager.h"

#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"

namespace game {

AspectRatio ResolutionManager::AspectRatioOf(int width, int height) {
    if (height <= 0)
        return AspectRatio::_16x9;
    const float x = static_cast<float>(width) / static_cast<float>(height);
    // The ratio is a float, widened to meet 1.7 and 0.63 as doubles (which their float
    // roundings are not), so a screen at the edge falls on the side it always did.
    const double r = x;
    if (x > 1) {
        if (x >= 2)
            return AspectRatio::_19_5x9;
        return r >= 1.7 ? AspectRatio::_16x9 : AspectRatio::_4x3;
    }
    if (x <= 0.5f)
        return AspectRatio::_19_5x9;
    return r <= 0.63 ? AspectRatio::_16x9 : AspectRatio::_4x3;
}

AspectRatio ResolutionManager::CurrentAspectRatio(const engine::Engine& engine) {
    const engine::Resolution screen = engine.render.screen();
    return AspectRatioOf(screen.width, screen.height);
}

}  // namespace game
