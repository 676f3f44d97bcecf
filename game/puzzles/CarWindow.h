#pragma once

#include <functional>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"

namespace game {

// The driver's door window: the hammer's target. Its object carries the glass renderer.
class CarWindow : public engine::Component {
public:
    // Authored. The shatter effect's object or one of its children holds the shatter sound.
    engine::Handle<engine::ParticleSystem> windowShatterVFX;
    // The window's collider; the car enables it only when the window is to be broken.
    engine::Handle<engine::Collider> col;

    // Set by the car when its door is opened by breaking the window; cleared by the car.
    std::function<void()> WindowBroken;

    // Glass gone, shatter sound and effect, WindowBroken, one heavy buzz then five light ones
    // on five consecutive frames.
    void Break();

    bool isBroken() const { return broken_; }

private:
    engine::Task Buzz();

    bool broken_ = false;
};

}  // namespace game
