#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

namespace game {

// One block of the getaway's endless street: when the driving car enters its trigger volume,
// the block leaps ahead along world Z, so the blocks leapfrog in front of the car for as long
// as it drives.
class CityBlock : public engine::Component {
public:
    static constexpr float kLeap = 400;  // the length of the whole loop of blocks

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
