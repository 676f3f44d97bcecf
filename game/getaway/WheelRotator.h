#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Component.h"

namespace game {

// Spins a wheel while enabled: the getaway switches it on and off and sets its speed.
class WheelRotator : public engine::Component {
public:
    enum class Space { Self, World };

    engine::Vector3 rotationSpeed{0, 0, 0};  // Euler degrees per second
    Space rotationSpace = Space::Self;

    void Update() override;
};

}  // namespace game
