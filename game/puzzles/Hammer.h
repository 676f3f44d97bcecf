#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "game/core/Equipment.h"

namespace game {

class CarWindow;

// The window breaker: touching the door window with it swings it by itself, and the glass
// goes when the head meets it. Armed while its own trigger volume (on its object) is enabled.
class Hammer : public Equipment {
public:
    // From the contact to the head meeting the glass in the "Swing" animation.
    static constexpr float kSwingTime = 0.6f;

    // Authored.
    engine::Handle<engine::Animator> animator;
    const engine::Template* hammerBreakingVFX = nullptr;
    engine::Handle<engine::Transform> hammerHitPos;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Task SwingHammer(engine::Handle<CarWindow> window);
};

}  // namespace game
