#pragma once

namespace engine {
class Engine;
class Selectable;
}  // namespace engine

namespace game {
class GameManager;
}

#include "tools/autoplay/PhaseKit.h"

namespace tools {

class Finger;

// The count of sponsor breaks shown so far (0 without the sponsor break).
int BreaksShown(engine::Engine& engine);

// The garage home's video offers, for an autoplay player that takes videos: it opens the crew
// menu and hires while a hire is offered, then opens the garage upgrades and buys every step it
// can, the cash ones it can afford first and then the video ones, then comes back to the home.
// An offer whose tap starts no break (no video ready) is not tapped again in this visit.
class HomeOffersPlay {
public:
    // Seconds to wait after a tap (not counting a break) before the next one.
    static constexpr float kSettleTime = 0.75f;
    // Seconds a button may stay out of reach before the step is given up.
    static constexpr float kGiveUpTime = 4;

    explicit HomeOffersPlay(engine::Engine& engine) : engine_(engine) {}

    // The crew menu or the garage upgrades are up while the visit's offers are not done.
    bool MenuShown(const game::GameManager& gm) const;
    // A new visit of the home: everything is offered again.
    void Reset();
    // Plans this frame's touch; false once the visit's offers are done (the home is back).
    bool Step(Finger& finger, game::GameManager& gm);

private:
    enum class Stage { OpenCrew, Hire, LeaveCrew, OpenUpgrades, Upgrade, LeaveUpgrades, Done };
    // Taps `control` once it can be reached; true on the frame of the press.
    bool Tap(Finger& finger, engine::Selectable* control);
    void Next(Stage stage);

    engine::Engine& engine_;
    Stage stage_ = Stage::OpenCrew;
    // Lets `unreachable_` grow by this frame's time; true once it passed kGiveUpTime.
    bool GivenUp(const Finger& finger);

    Pause wait_;
    float unreachable_ = 0;
    int breaksAtTap_ = -1;  // the break count when a video offer was tapped; -1: none pending
    bool videoRefused_ = false;
    int taps_ = 0;
};

}  // namespace tools
