#pragma once

#include "engine/platform/PlayArea.h"

namespace engine {
class Engine;
}

namespace game {

enum class AspectRatio { _19_5x9 = 0, _16x9 = 1, _5x3 = 2, _16x10 = 3, _3x2 = 4, _4x3 = 5 };

// Sorts screens into the few aspect classes the layouts are tuned for. The screen is the play
// area the game draws in (in a landscape window, the portrait column in its middle).
class ResolutionManager {
public:
    // The screen shapes the layouts hold at, width over height: from the tallest phones to a
    // tablet held upright. A window beyond them shows the play area at the nearest of them.
    static constexpr engine::PlayArea::Limits kPlayAreaLimits{3.0f / 4, 9.0f / 21};

    // The class of a `width` x `height` screen; only _19_5x9, _16x9 and _4x3 are produced.
    static AspectRatio AspectRatioOf(int width, int height);
    static AspectRatio CurrentAspectRatio(const engine::Engine& engine);
};

}  // namespace game
