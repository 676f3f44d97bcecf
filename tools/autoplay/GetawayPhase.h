#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/PhaseKit.h"

namespace engine {
class Button;
}

namespace game {
class LevelCompleteController;
}

namespace tools {

// After a win: holds a finger on the screen to rev the car once the rev gauge shows, lets go
// when the gauge says to, collects the cash panel's reward, then leaves the progress panel (or
// claims its unlock). Buttons are tapped once they have stood still for a moment, and once
// only: the player waits for the panel to go.
class GetawayPhase : public AutoplayPhase {
public:
    // Seconds a button holds still before the tap, and the pause after it.
    static constexpr float kSteadyTime = 12.0f / 60;
    static constexpr float kAfterTapTime = 20.0f / 60;
    // A person reads the reward before collecting it.
    static constexpr float kReadTime = 1.5f;

    // With `videos`, the cash panel's multiply video and the progress panel's bonus video are
    // taken first, once each; a tap that starts no break leaves the panel as usual.
    static constexpr float kVideoSettleTime = 0.75f;

    GetawayPhase(engine::Handle<game::LevelCompleteController> screen, bool videos = false);

    const char* name() const override;
    void Play(Finger& finger) override;

    // The progress panel was left: the screen hands over to the garage.
    bool done() const { return stage_ == Stage::Done; }

private:
    enum class Stage { Rev, Collect, Progress, Done };

    void Rev(Finger& finger);
    // Taps `button` once it holds still; true on the frame of the press.
    bool TapWhenSteady(Finger& finger, engine::Button* button);

    engine::Handle<game::LevelCompleteController> screen_;
    Stage stage_ = Stage::Rev;
    engine::Button* last_ = nullptr;
    engine::Vector2 lastPoint_{-1, -1};
    Pause steady_;
    Pause wait_;
    Pause read_;
    bool reading_ = false;  // the cash panel is up and being read
    bool tapped_ = false;   // the current panel's button was pressed
    bool videos_ = false;
    bool multiplyTried_ = false;
    bool bonusTried_ = false;
    int breaksAtTap_ = -1;  // the break count when a video was tapped; -1: none pending
    Pause videoWait_;
};

}  // namespace tools
