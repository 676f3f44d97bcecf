/*
 * Works through the crew menu and then the garage upgrades as a state machine that makes at most
 * one press or release per frame. Step first finishes the previous tap, waits for the screen to
 * settle and judges whether a video tap led to a break; only then does it look at the menus and
 * act for the current stage. Each stage reads what is on screen afresh, so it copes with menus
 * that open or close by themselves. A time limit on stages that wait and a cap on taps bring the
 * visit to an end, and Reset begins another.
 */
#include "tools/autoplay/HomeOffersPlay.h"

#include <optional>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/meta/CrewController.h"
#include "game/meta/CrewView.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"
#include "game/meta/UpgradesController.h"
#include "game/meta/UpgradesView.h"
#include "game/services/SponsorBreak.h"
#include "tools/autoplay/Finger.h"

namespace tools {

namespace {

// Enough for every step of the three sections, with room to spare.
constexpr int kMaxTaps = 60;

bool Shown(const engine::Handle<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

}  // namespace

int BreaksShown(engine::Engine& engine) {
    const auto* video = engine.scenes.FindObjectOfType<game::SponsorBreak>();
    return video ? video->Shows() : 0;
}

bool HomeOffersPlay::MenuShown(const game::GameManager& gm) const {
    if (stage_ == Stage::Done)
        return false;
    const auto* crew = engine_.scenes.FindObjectOfType<game::CrewController>();
    const game::UpgradesView* upgrades =
        gm.UpgradesController ? gm.UpgradesController->view.get() : nullptr;
    return (crew && crew->view && crew->view->IsShown()) || (upgrades && Shown(upgrades->bg));
}

void HomeOffersPlay::Reset() {
    stage_ = Stage::OpenCrew;
    wait_.Clear();
    unreachable_ = 0;
    breaksAtTap_ = -1;
    videoRefused_ = false;
    taps_ = 0;
}

// Time adds up only in frames that get as far as this call, so settling pauses don't count. A
// successful tap or a change of stage sets it back to zero.
bool HomeOffersPlay::GivenUp(const Finger& finger) {
    unreachable_ += finger.engine().time.unscaledDeltaTime();
    return unreachable_ > kGiveUpTime;
}

void HomeOffersPlay::Next(Stage stage) {
    stage_ = stage;
    unreachable_ = 0;
}

// A null control or one without a tap point returns false and leaves the give-up timer running, so
// callers can simply try again next frame.
bool HomeOffersPlay::Tap(Finger& finger, engine::Selectable* control) {
    const std::optional<engine::Vector2> point =
        control ? finger.TapPointOf(*control) : std::nullopt;
    if (!point)
        return false;
    unreachable_ = 0;
    finger.Press(*point);
    wait_.Start(kSettleTime);
    ++taps_;
    return true;
}

bool HomeOffersPlay::Step(Finger& finger, game::GameManager& gm) {
    if (stage_ == Stage::Done)
        return false;
    if (finger.down()) {
        finger.Release();
        return true;
    }
    if (wait_.Running(finger))
        return true;
    // A video tap that started no break: no video is ready, so none is tapped again.
    if (breaksAtTap_ >= 0) {
        // Judged only after the settling pause, which gives a break time to start. If the count
        // was 2 at the tap and is still 2, the video was refused; at 3 a break ran. A refusal
        // holds until Reset.
        videoRefused_ = videoRefused_ || BreaksShown(engine_) == breaksAtTap_;
        breaksAtTap_ = -1;
    }
    // The switch below then takes the Done case, so this same call returns false.
    if (taps_ >= kMaxTaps)
        Next(Stage::Done);
    const game::HomeViewController* home = gm.homeViewController.get();
    const game::HomeView* homeView = home ? home->view.get() : nullptr;
    const bool homeUp = homeView && Shown(homeView->bg);
    const game::CrewView* crew = nullptr;
    if (const auto* c = engine_.scenes.FindObjectOfType<game::CrewController>())
        crew = c->view.get();
    const game::UpgradesView* upgrades =
        gm.UpgradesController ? gm.UpgradesController->view.get() : nullptr;

    switch (stage_) {
        case Stage::OpenCrew:
            if (upgrades && Shown(upgrades->bg)) {
                // The garage's own hint opened the upgrades first.
                Next(Stage::Upgrade);
            } else if (crew && crew->IsShown()) {
                Next(Stage::Hire);
            } else if (homeUp && homeView->crewBtn) {
                Tap(finger, homeView->crewBtn.get());
            }
            // After a change of stage above, the timer has just been cleared, so this adds one
            // frame to the new stage's time. A crew menu that can't be opened is skipped and the
            // upgrades are still tried.
            if (GivenUp(finger))
                Next(Stage::OpenUpgrades);
            return true;
        case Stage::Hire:
            if (!crew || !crew->IsShown()) {
                Next(Stage::OpenUpgrades);
            } else if (!videoRefused_ && crew->hireCrewBtn &&
                       finger.TapPointOf(*crew->hireCrewBtn)) {
                // Read ahead of the press, so that a break started by the tap shows up as a higher
                // count.
                const int before = BreaksShown(engine_);
                if (Tap(finger, crew->hireCrewBtn.get()))
                    breaksAtTap_ = before;
            } else {
                // No waiting here: a hire button that can't be tapped, or a refused video, ends
                // the hiring at once.
                Next(Stage::LeaveCrew);
            }
            return true;
        case Stage::LeaveCrew:
            if (!crew || !crew->IsShown()) {
                Next(Stage::OpenUpgrades);
                return true;
            }
            Tap(finger, crew->backBtn.get());
            // The crew menu is still up at this point, so giving up ends the whole visit and
            // doesn't go on to the upgrades.
            if (GivenUp(finger))
                Next(Stage::Done);
            return true;
        case Stage::OpenUpgrades:
            if (upgrades && Shown(upgrades->bg)) {
                Next(Stage::Upgrade);
            } else if (homeUp && homeView->garageBtn) {
                Tap(finger, homeView->garageBtn.get());
            }
            if (GivenUp(finger))
                Next(Stage::Done);
            return true;
        case Stage::Upgrade: {
            if (!upgrades || !Shown(upgrades->bg)) {
                // The camera flies to a new upgrade and back: the menu comes again.
                if (GivenUp(finger))
                    Next(Stage::Done);
                return true;
            }
            struct Section {
                engine::Button* button;
                bool video;
            };
            // Rebuilt on each call, because a purchase can change which buttons show the ad icon.
            const Section sections[] = {
                {upgrades->upgradeDecorButton.get(), Shown(upgrades->decorAdIcon)},
                {upgrades->upgradeFurnitureButton.get(), Shown(upgrades->furnitureAdIcon)},
                {upgrades->upgradeToolsButton.get(), Shown(upgrades->toolsAdIcon)},
            };
            // Cash steps first: they lead to the video steps.
            for (const bool video : {false, true}) {
                if (video && videoRefused_)
                    break;
                for (const Section& s : sections) {
                    if (s.video != video || !s.button || !finger.TapPointOf(*s.button))
                        continue;
                    const int before = BreaksShown(engine_);
                    if (Tap(finger, s.button) && video)
                        breaksAtTap_ = before;
                    return true;
                }
            }
            // Reached only when neither pass found a button to tap.
            Next(Stage::LeaveUpgrades);
            return true;
        }
        case Stage::LeaveUpgrades:
            if (!upgrades || !Shown(upgrades->bg)) {
                // A hidden upgrades menu alone isn't enough: the home must be showing too, or the
                // time limit must run out. If the menu returns meanwhile, the back button is
                // tapped again.
                if (homeUp || GivenUp(finger))
                    Next(Stage::Done);
                return true;
            }
            Tap(finger, upgrades->backBtn.get());
            if (GivenUp(finger))
                Next(Stage::Done);
            return true;
        case Stage::Done:
            break;
    }
    return false;
}

}  // namespace tools
