#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "game/util/ResolutionManager.h"

namespace game {

struct ScaleByAspectRatio {
    AspectRatio ratio = AspectRatio::_16x9;
    engine::Vector3 scale{1, 1, 1};
    engine::Vector3 portraitScale{1, 1, 1};
};

// Rescales its user-interface element for the screen's aspect class, once, before its first
// frame.
class ResolutionScaler : public engine::Component {
public:
    std::vector<ScaleByAspectRatio> scalesByRatio;
    bool forceRatio = false;
    AspectRatio forcedRatio = AspectRatio::_16x9;
    bool isPortrait = false;

    // Start: every sibling exists, so the element's rect transform can be found.
    void Start() override { Scale(); }
    void Scale();
};

}  // namespace game
