#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"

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
    static constexpr int kSteadyFrames = 12;
    static constexpr int kRetryFrames = 60;

    explicit BriefPhase(engine::Handle<game::MissionBriefController> brief);

    const char* name() const override { return "brief"; }
    void Play(Finger& finger) override;

private:
    engine::Button* Target() const;

    engine::Handle<game::MissionBriefController> brief_;
    engine::Button* last_ = nullptr;
    engine::Vector2 lastPoint_{-1, -1};
    int steady_ = 0;
    int wait_ = 0;
};

}  // namespace tools
