/*
 * Displaces the camera around a stored rest position, with one coroutine at a time: a new shake
 * replaces the running one.
 */
#include "game/core/CameraShaker.h"

#include "engine/platform/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/ScopeGuard.h"
#include "engine/tasks/Tween.h"

namespace game {

void CameraShaker::Shake() {
    Shake(shakeDuration, shakeVal);
}

void CameraShaker::Shake(float duration, float amount) {
    // During a shake the current position is already displaced; taking it as rest would let the
    // camera drift with each restart.
    if (!shake_.IsRunning())
        originalPos = transform().localPosition();
    // Stopped first, so the old shake's return to rest cannot undo the new one's first offset.
    StopCoroutine(shake_);
    shake_ = StartCoroutine(ShakeSequence(duration, amount), "CameraShaker.Shake");
}

engine::Task CameraShaker::ShakeSequence(float duration, float amount) {
    // Back at rest however the shake ends: run out, restarted or stopped.
    const engine::ScopeGuard restore(
        [&camera = transform(), rest = originalPos] { camera.SetLocalPosition(rest); });
    co_await engine::Tween(
        engine().time, duration,
        [&](float) {
            transform().SetLocalPosition(originalPos + engine().random.InsideUnitSphere() * amount);
        },
        {engine::TweenShape::Order::StepThenAdd, engine::TweenShape::Bound::UpTo});
}

}  // namespace game
