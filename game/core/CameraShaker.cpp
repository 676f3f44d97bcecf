/*
 * Displaces the camera randomly around its rest position in a coroutine, one offset per frame.
 * Shake settles the rest position and replaces a running shake; a guard object inside the
 * coroutine restores the camera.
 */
#include "game/core/CameraShaker.h"

#include "engine/platform/Engine.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {

// Puts the camera back at rest however the shake ends: run out, restarted or stopped.
class RestoreOnExit {
public:
    RestoreOnExit(engine::Transform& transform, engine::Vector3 rest)
        : transform_(transform), rest_(rest) {}
    RestoreOnExit(const RestoreOnExit&) = delete;
    RestoreOnExit& operator=(const RestoreOnExit&) = delete;
    ~RestoreOnExit() { transform_.SetLocalPosition(rest_); }

private:
    engine::Transform& transform_;
    engine::Vector3 rest_;
};

}  // namespace

void CameraShaker::Shake() {
    Shake(shakeDuration, shakeVal);
}

void CameraShaker::Shake(float duration, float amount) {
    // Mid-shake the local position is already displaced; reading it then would make the rest
    // position drift with each restart.
    if (!shake_.IsRunning())
        originalPos = transform().localPosition();
    StopCoroutine(shake_);
    shake_ = StartCoroutine(ShakeSequence(duration, amount), "CameraShaker.Shake");
}

engine::Task CameraShaker::ShakeSequence(float duration, float amount) {
    RestoreOnExit restore(transform(), originalPos);
    float elapsed = 0.0f;
    // With a duration of 0.25 and 0.1 s frames, offsets are set at 0, 0.1 and 0.2.
    while (elapsed <= duration) {
        transform().SetLocalPosition(originalPos + engine().random.InsideUnitSphere() * amount);
        elapsed += engine().time.deltaTime();
        co_await engine::NextFrame{};
    }
}

}  // namespace game
