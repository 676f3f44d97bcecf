#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"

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
    static constexpr int kSteadyFrames = 12;
    static constexpr int kAfterTapFrames = 20;
    // A person reads the reward before collecting it.
    static constexpr int kReadFrames = 90;

    explicit GetawayPhase(engine::Handle<game::LevelCompleteController> screen);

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
    int steady_ = 0;
    int wait_ = 0;
    int read_ = 0;
    bool tapped_ = false;  // the current panel's button was pressed
};

}  // namespace tools
