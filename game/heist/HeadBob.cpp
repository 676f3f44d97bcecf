#include "game/heist/HeadBob.h"

#include <cmath>

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/Transform.h"

namespace game {

namespace math = engine::math;

void HeadBob::Awake() {
    rest_ = transform().localPosition();
}

void HeadBob::Update() {
    if (!bobbing && weight_ <= 0)
        return;  // at rest: leave the camera to whoever else moves it
    const float dt = engine().time.deltaTime();
    const float fadeStep = fadeTime > 0 ? dt / fadeTime : 1.0f;
    weight_ = math::Clamp01(weight_ + (bobbing ? fadeStep : -fadeStep));
    // A step cycle is two steps: one side-to-side swing, two dips.
    phase_ = math::Repeat(phase_ + math::kPi * stepsPerSecond * dt, 2 * math::kPi);
    const float sway = swayAmplitude * std::sin(phase_);
    const float dip = -dipAmplitude * std::abs(std::sin(phase_));
    transform().SetLocalPosition(rest_ + weight_ * engine::Vector3(sway, dip, 0));
}

}  // namespace game
