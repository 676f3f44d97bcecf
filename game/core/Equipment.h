#pragma once

#include "engine/scene/Component.h"
#include "game/core/ToolType.h"

namespace game {

// What every hand tool carries: which tool it is and how it floats in front of the camera when
// the finger touches nothing. The tools' own components derive from it.
class Equipment : public engine::Component {
public:
    // Authored.
    bool canLerpBack = false;
    ToolType type = ToolType::None;
    float distanceFromCam = 0.5f;
    // Cleared by the car door when the slim jim enters the seam; nothing reads it.
    bool instantMovement = true;
};

}  // namespace game
