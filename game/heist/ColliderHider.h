#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

// Switches a group of colliders on and off together, so that only the part of the car the
// player is working on answers to the finger.
class ColliderHider : public engine::Component {
public:
    // Authored.
    bool defaultHideState = false;
    std::vector<engine::Handle<engine::Collider>> colliders;

    // Awake: the colliders start enabled unless defaultHideState is set.
    void Awake() override;
    void ShowColliders(bool value);
};

}  // namespace game
