/*
 * Drives a headless game through simulated back key presses and taps, then reads the views,
 * preferences, analytics and wallet to see what happened. A fixture boots the game and offers
 * shortcuts to the screens the tests look at. Input takes effect as frames run, so a press or tap
 * is followed by frames or seconds of game time before a check. The tests cover menus opened over
 * the home, an offer with a video playing, and a mission that is paused, resumed and then quit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/UISystem.h"
#include "game/heist/Car.h"
#include "game/hotwire/HotwireController.h"
#include "game/meta/CarCollectionController.h"
#include "game/meta/CarCollectionView.h"
#include "game/meta/CarInfoController.h"
#include "game/meta/CarInfoView.h"
#include "game/meta/CrewController.h"
#include "game/meta/CrewView.h"
#include "game/meta/ExtraCashController.h"
#include "game/meta/ExtraCashView.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"
#include "game/meta/PauseController.h"
#include "game/meta/PauseView.h"
#include "game/meta/SettingsController.h"
#include "game/meta/SettingsView.h"
#include "game/meta/UpgradesController.h"
#include "game/meta/UpgradesView.h"
#include "game/meta/VIPView.h"
#include "tools/autoplay/Autoplayer.h"

// The back key (Escape, a phone's back button) as a player uses it: it closes the pop-up or menu
// on top, pauses a mission, and on the garage home asks whether to leave the game.

using namespace game;

namespace {

class BackKey : public HeadlessGame {
public:
    GameManager* g = nullptr;

    void SetUp() override { g = &Boot(); }

    // Queues the press and runs one frame, so its effect can be checked on return. Two presses
    // within a single frame need engine.input.BackKey() called directly.
    void Back() {
        engine.input.BackKey();
        Frames(1);
    }
    // Looked up on every call instead of being kept, so it can still be used after quitting a
    // mission, when a stored reference might be stale. The result is dereferenced unchecked: a
    // PauseController must exist.
    PauseController& Pause() const { return *engine.scenes.FindObjectOfType<PauseController>(); }
    PauseView& PauseScreen() const { return *Pause().view; }
    HomeView& Home() const { return *g->homeViewController->view; }
    // Asks whether the start button can be reached, not whether the home is active, so a home
    // covered by the quit question counts as not up.
    bool HomeUp() { return engine.ui.Reachable(*Home().startBtn); }
    template <class T>
    T& Find() const {
        return *engine.scenes.FindObjectOfType<T>();
    }
    void TapButton(const engine::Button& b) { Tap(Centre(b)); }
};

struct Menu {
    // Names the menu in failure traces and also selects the briefcase's extra step in the loop.
    const char* name;
    // Opens the menu as the game does; returns its close button.
    std::function<engine::Button*(BackKey&, GameManager&)> open;
};

}  // namespace

TEST_F(BackKey, ClosesEachMenuAndPopUpOnTopThenAsksOnTheHome) {
    const std::vector<Menu> menus = {
        {"settings",
         [](BackKey&, GameManager& m) {
             GameEvents::Publish(GameEvents::OpenSettings{});
             return m.settingsController->view->closeBtn.get();
         }},
        {"upgrades",
         [](BackKey&, GameManager& m) {
             m.homeViewController->OnGarageTapped();
             return m.UpgradesController->view->backBtn.get();
         }},
        {"crew",
         [](BackKey& t, GameManager& m) {
             m.homeViewController->OnCrewTapped();
             return t.Find<CrewController>().view->backBtn.get();
         }},
        {"collection",
         [](BackKey& t, GameManager& m) {
             m.homeViewController->OnCollectionTapped();
             return t.Find<CarCollectionController>().view->backBtn.get();
         }},
        {"briefcase",
         [](BackKey& t, GameManager& m) {
             // This menu is opened by events and not through the home's controller, so the home is
             // hidden by hand here and shown again by hand after the menu closes.
             m.homeViewController->view->Hide();
             GameEvents::Publish(GameEvents::SetExtraCashData{1000});
             GameEvents::Publish(GameEvents::ShowExtraCashView{});
             return t.Find<ExtraCashController>().view->loseItBtn.get();
         }},
        {"car info",
         [](BackKey&, GameManager& m) {
             m.carInfoController->Show();
             return m.carInfoController->view->closeBtn.get();
         }},
    };
    for (const Menu& menu : menus) {
        SCOPED_TRACE(menu.name);
        engine::Button* close = menu.open(*this, *g);
        Seconds(1.5f);
        ASSERT_TRUE(close && engine.ui.Reachable(*close)) << "the menu did not open";
        // Two presses in one frame: the menu closes, then the home (once back) asks; nothing
        // opens twice.
        engine.input.BackKey();
        engine.input.BackKey();
        Frames(1);
        EXPECT_FALSE(engine.ui.Reachable(*close));
        Seconds(1.5f);
        EXPECT_FALSE(PauseScreen().pauseShown());
        // Whether the second press already reached the home is left open: if the question is up,
        // one more press must dismiss it, and if not, the round just goes on.
        if (PauseScreen().quitQuestionShown()) {
            Back();  // "STAY"
            EXPECT_FALSE(PauseScreen().quitQuestionShown());
        }
        // The name is a const char*, so it is wrapped in a string to compare the text and not the
        // addresses.
        if (std::string(menu.name) == "briefcase")
            Home().Show();
        Seconds(1);
        // The next menu opens from the home, so a failure here ends the test instead of spoiling
        // the later rounds.
        ASSERT_TRUE(HomeUp());
    }

    // On the home: a question, which the key answers "stay"; its QUIT leaves once.
    Back();
    EXPECT_TRUE(PauseScreen().quitQuestionShown());
    EXPECT_FALSE(HomeUp());
    Back();
    EXPECT_FALSE(PauseScreen().quitQuestionShown());
    EXPECT_TRUE(HomeUp());
    EXPECT_FALSE(engine.application.quitRequested);
    Back();
    TapButton(*PauseScreen().quitYesBtn);
    TapButton(*PauseScreen().quitYesBtn);
    EXPECT_TRUE(engine.application.quitRequested);
    // Leaving must not strand unsaved preferences.
    EXPECT_FALSE(engine.prefs().IsDirty());
    EXPECT_EQ(analytics.Count("Level Failed"), 0);
}

TEST_F(BackKey, DuringAVideoTheKeyLeavesTheOfferAloneAndItPaysOnce) {
    Home().Hide();
    GameEvents::Publish(GameEvents::SetExtraCashData{1000});
    GameEvents::Publish(GameEvents::ShowExtraCashView{});
    Seconds(1);
    ExtraCashView& card = *Find<ExtraCashController>().view;
    // Read before the tap, so the later comparison spans the whole offer.
    const auto before = g->wallet.StandardCurrency();
    TapButton(*card.extraCashBtn);
    ASSERT_TRUE(video.IsShowing());
    for (int i = 0; i < 3; ++i)
        Back();
    EXPECT_TRUE(card.bg->activeSelf()) << "the key took the card away under its video";
    EXPECT_FALSE(PauseScreen().quitQuestionShown());
    video.Finish();
    Seconds(2);
    Back();
    Seconds(2);
    EXPECT_EQ(video.Shows(), 1);
    EXPECT_GT(g->wallet.StandardCurrency(), before);
    // The payout is compared only as an increase, then pinned here: three more presses must leave
    // the balance exactly the same.
    const auto paid = g->wallet.StandardCurrency();
    for (int i = 0; i < 3; ++i)
        Back();
    Seconds(1);
    EXPECT_EQ(g->wallet.StandardCurrency(), paid);
}

TEST_F(BackKey, PausesTheMissionAndQuittingToTheHomeIsOneLoss) {
    // Progress as stored before the mission; a loss must leave all three values as they were.
    const int pips = Pref(PrefKeys::CompletedPips);
    const int levels = Pref(PrefKeys::LevelsComplete);
    const int current = Pref(PrefKeys::CurrentLvl);
    // Held in an optional so that it can be destroyed partway through the test, before the return
    // to the home.
    std::optional<tools::Autoplayer> player;
    player.emplace(engine);
    player->SetLosing(true);  // plays the brief, then leaves the car alone
    TapButton(*Home().startBtn);
    // Waits for the timer routine as well as the mission, because the countdown checks below need
    // it running. The limit is 60 * 90 = 5400.
    RunUntil([&] { return g->missionUnderWay() && g->hotWireController->timerRoutine.IsRunning(); },
             60 * 90);
    // Not on the brief: the key there does nothing.
    Car& car = *g->targetCar;
    Seconds(1.2f);

    Back();
    ASSERT_TRUE(Pause().paused());
    EXPECT_TRUE(PauseScreen().pauseShown());
    EXPECT_EQ(engine.time.timeScale(), 0);
    EXPECT_TRUE(engine.input.gamePointerHeld());
    EXPECT_TRUE(engine.audio.gamePaused()) << "the mission's sounds play on behind the panel";
    // Sampled once the pause holds. The check after five seconds is for exact equality, so even
    // one frame's tick would fail it; after the resume the value must be lower.
    const float alarm = car.alarmTime;
    Seconds(5);
    EXPECT_EQ(car.alarmTime, alarm) << "the countdown ticked while paused";

    // The settings open over the pause panel; the key closes them, then resumes.
    TapButton(*PauseScreen().settingsBtn);
    SettingsView& settings = *g->settingsController->view;
    ASSERT_TRUE(engine.ui.Reachable(*settings.closeBtn));
    // One press takes away one layer: the settings close and the pause stays, and the next press
    // resumes.
    Back();
    EXPECT_FALSE(engine.ui.Reachable(*settings.closeBtn));
    EXPECT_TRUE(Pause().paused());
    Back();
    EXPECT_FALSE(Pause().paused());
    EXPECT_EQ(engine.time.timeScale(), 1);
    EXPECT_FALSE(engine.input.gamePointerHeld());
    EXPECT_FALSE(engine.audio.gamePaused());
    Seconds(3);
    EXPECT_LT(car.alarmTime, alarm) << "the countdown did not go on after the resume";

    // Quit to the home, tapped twice: one loss, no pip, the save of a loss, and the home.
    Back();
    ASSERT_TRUE(Pause().paused());
    // The point is worked out once, before the first tap, because that tap may take the button
    // away; the second tap still lands on the same spot.
    const engine::Vector2 quit = Centre(*PauseScreen().quitBtn);
    Tap(quit);
    Tap(quit);
    // Nothing but the test may act while the home comes back, as a further mission would upset the
    // analytics counts.
    player.reset();
    Seconds(4);
    EXPECT_EQ(analytics.Count("Level Started"), 1);
    EXPECT_EQ(analytics.Count("Level Failed"), 1);
    EXPECT_EQ(analytics.Count("Level Complete"), 0);
    EXPECT_EQ(Pref(PrefKeys::CompletedPips), pips);
    EXPECT_EQ(Pref(PrefKeys::LevelsComplete), levels);
    EXPECT_EQ(Pref(PrefKeys::CurrentLvl), current);
    // Home() and HomeUp() go through g, and the manager from SetUp may not outlive the quit, so it
    // is fetched again before they are used.
    g = gm();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(engine.time.timeScale(), 1);
    EXPECT_FALSE(engine.input.gamePointerHeld());
    EXPECT_FALSE(Pause().paused());
    EXPECT_FALSE(engine.audio.gamePaused());
    EXPECT_TRUE(HomeUp()) << "quitting did not come back to the home";
}
