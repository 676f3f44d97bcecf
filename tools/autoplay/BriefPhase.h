#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/PhaseKit.h"

namespace engine {
class Button;
}

namespace game {
class MissionBriefController;
}

namespace tools {

// The mission brief: declines a VIP offer, then takes the car on the card. Waits until the
// button has stood still on screen for a moment (the card slides in), taps it, and taps again
// if the brief is still open a second later.
class BriefPhase : public AutoplayPhase {
public:
    // Seconds the button holds still before the tap, and before tapping again.
    static constexpr float kSteadyTime = 12.0f / 60;
    static constexpr float kRetryTime = 1.0f;

    // With `videos`, a VIP offer is taken once: its video, when one starts, brings the VIP
    // car; when none does, the offer is declined as usual.
    BriefPhase(engine::Handle<game::MissionBriefController> brief, bool videos = false);

    const char* name() const override { return "brief"; }
    void Play(Finger& finger) override;

private:
    engine::Button* Target() const;

    engine::Handle<game::MissionBriefController> brief_;
    engine::Button* last_ = nullptr;
    engine::Vector2 lastPoint_{-1, -1};
    Pause steady_;
    Pause wait_;
    bool videos_ = false;
    bool vipTried_ = false;
};

}  // namespace tools
