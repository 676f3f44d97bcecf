#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Component.h"

namespace game {

// The walking sway of the first-person camera: while `bobbing` is set the camera object rocks
// gently side to side and dips at each step; once it is cleared the sway fades and the camera
// settles back to where it rested. Disabling the component freezes it.
class HeadBob : public engine::Component {
public:
    // Authored.
    float stepsPerSecond = 1.8f;
    float swayAmplitude = 0.012f;  // side to side, units
    float dipAmplitude = 0.02f;    // down at each step, units
    float fadeTime = 0.25f;        // seconds for the sway to build up or die away

    // Set by the player while walking.
    bool bobbing = false;

    // Awake: takes the camera's pose now as its rest.
    void Awake() override;
    void Update() override;

    // 0 at rest, 1 in full sway.
    float weight() const { return weight_; }

private:
    engine::Vector3 rest_{0, 0, 0};
    float phase_ = 0;  // radians of the step cycle
    float weight_ = 0;
};

}  // namespace game
