#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"

namespace game {

// Shakes the main camera's local position for a moment; callers find it on the main camera.
class CameraShaker : public engine::Component {
public:
    float shakeDuration = 0.25f;  // seconds of the standard shake (authored)
    float shakeVal = 0.05f;       // radius of the standard shake, local units (authored)
    // The rest position a shake returns to: taken when a shake starts from rest, kept when a
    // shake restarts one still running.
    engine::Vector3 originalPos{0, 0, 0};

    void Shake();
    // A new random offset within `amount` of the rest position every frame (no decay) while
    // the elapsed time is at most `duration`, then back to rest. A duration of 0 displaces the
    // camera for exactly one frame.
    void Shake(float duration, float amount);

    // Deactivating the camera mid-shake stops the shake and puts the camera back at rest.
    bool isShaking() const { return shake_.IsRunning(); }

private:
    engine::Task ShakeSequence(float duration, float amount);

    engine::TaskHandle shake_;
};

}  // namespace game
