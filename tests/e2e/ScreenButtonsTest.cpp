/*
 * Opens each listed screen button in a fresh game and requires two quick taps to leave the same
 * trace as one. A table row brings its screen up on a ButtonRun and hands back the button; Play
 * checks that it can be hit, marks the trace, taps, lets 2.5 seconds pass and returns what was
 * recorded. The test plays a row three times and compares the lists whole, so one extra message,
 * analytics event, scene load or video fails it. Start has to run before a row's function, because
 * it boots the game and sets the pointer the helpers go through.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "common/MessageRecorder.h"
#include "engine/ui/UISystem.h"
#include "game/core/Wallet.h"
#include "game/meta/CarCollectionController.h"
#include "game/meta/CarCollectionView.h"
#include "game/meta/CrewController.h"
#include "game/meta/CrewView.h"
#include "game/meta/ExtraCashController.h"
#include "game/meta/ExtraCashView.h"
#include "game/meta/GameOverController.h"
#include "game/meta/GameOverView.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/LevelCompleteView.h"
#include "game/meta/MissionBriefCarOptionView.h"
#include "game/meta/MissionBriefView.h"
#include "game/meta/UnlockToastView.h"
#include "game/meta/UpgradesController.h"
#include "game/meta/UpgradesView.h"
#include "game/meta/VIPView.h"

using namespace game;

namespace {

// The game from its home screen, with a trace of what the screens start: the messages that
// open, close, pay and load, the analytics events and the scene loads, in order.
class ButtonRun : public GameRun {
public:
    // Messages and scene loads share this one list, so their order relative to each other is
    // compared too. Analytics events are kept elsewhere and only appended by Trace.
    testutil::MessageRecorder trace;
    GameManager* g = nullptr;

    void Start() {
        g = &Boot();
        engine.scenes.sceneLoaded
            .Connect([this](engine::Scene& s, engine::LoadSceneMode) {
                trace.names.push_back("load " + s.name());
            })
            .Release();
        Listen();
    }
    // A message type has to be listed here to count in the comparison; a button whose effect is
    // some other message needs a line of its own.
    void Listen() {
        trace.Record<GameEvents::MissionBriefClosed>("MissionBriefClosed");
        trace.Record<GameEvents::CarSelected>("CarSelected");
        trace.Record<GameEvents::StartScreenClosed>("StartScreenClosed");
        trace.Record<GameEvents::OpenGarageMenu>("OpenGarageMenu");
        trace.Record<GameEvents::OpenCollectionMenu>("OpenCollectionMenu");
        trace.Record<GameEvents::OpenCrewMenu>("OpenCrewMenu");
        trace.Record<GameEvents::ShowHomeView>("ShowHomeView");
        trace.Record<GameEvents::MovePlayerToGarage>("MovePlayerToGarage");
        trace.Record<GameEvents::AddToWallet>("AddToWallet");
        trace.Record<GameEvents::SubstractFromWallet>("SubstractFromWallet");
        trace.Record<GameEvents::UpdateProgress>("UpdateProgress");
        trace.Record<GameEvents::ShowExtraCashView>("ShowExtraCashView");
        trace.Record<GameEvents::FadeOut>("FadeOut");
        trace.Record<GameEvents::MuteAll>("MuteAll");
        trace.Record<GameEvents::UnmuteAll>("UnmuteAll");
    }
    // The video count is added even when it is zero, so a tap that did nothing still returns one
    // entry, "videos 0". The test's check for more than one entry rests on this.
    std::vector<std::string> Trace() const {
        std::vector<std::string> all = trace.names;
        for (std::size_t i = first_; i < analytics.events.size(); ++i)
            all.push_back("analytics " + analytics.events[i]);
        all.push_back("videos " + std::to_string(video.Shows() - shows_));
        return all;
    }
    // What happened before the taps is not part of what they did.
    void Mark() {
        // Only the names can be cleared. The analytics and video totals keep running, so their
        // current values are remembered instead: with 3 events already sent, Trace starts at index
        // 3.
        trace.names.clear();
        first_ = analytics.events.size();
        shows_ = video.Shows();
    }

    HomeViewController& Home() const { return *g->homeViewController; }
    MissionBriefController& Brief() const { return *g->missionBriefController; }
    LevelCompleteView& Complete() const { return *g->levelCompleteController->view; }
    UpgradesView& Upgrades() const { return *g->UpgradesController->view; }
    CrewView& Crew() const { return *engine.scenes.FindObjectOfType<CrewController>()->view; }
    ExtraCashView& Briefcase() const {
        return *engine.scenes.FindObjectOfType<ExtraCashController>()->view;
    }
    CarCollectionView& Collection() const {
        return *engine.scenes.FindObjectOfType<CarCollectionController>()->view;
    }

    // The brief opened from the home's start, as a player reaches it.
    void OpenBrief(bool vip) {
        // The preference is written and the brief set up again before start is tapped, so the
        // brief that opens already has the VIP offer to go by.
        if (vip) {
            SetPref(PrefKeys::ShowVIP, 1);
            Brief().Init(g->cars);
        }
        Home().OnStartTapped();
        // 3.5 seconds with the VIP offer, 3.2 without. Play checks the button straight afterwards,
        // so the wait has to outlast the opening.
        Seconds(1 + (vip ? 2.5f : 2.2f));
    }
    void OpenCashPanel() {
        Home().view->Hide();
        // No mission is played: its first car is announced as chosen, which the brief would
        // otherwise do, before the cash panel is started.
        const LevelCars& mission = g->cars->GetMission(0);
        GameEvents::Publish(GameEvents::CarSelected{
            mission.car1.car, mission, mission.car1.carColorIndex, mission.car1.carReward});
        g->levelCompleteController->InitView1(&g->wallet, g->targetCar, 1);
        Seconds(1);
    }
    void OpenProgressPanel() {
        Home().view->Hide();
        g->levelCompleteController->InitView2();
        Frames(2);
    }
    void OpenUpgrades() {
        // The wallet is filled before the garage opens, so a cash upgrade has money to spend.
        GameEvents::Publish(GameEvents::AddToWallet{100000, std::nullopt});
        Home().OnGarageTapped();
        Seconds(1);
    }
    void OpenBriefcase() {
        Home().view->Hide();
        // The amount goes out before the view is asked for, so it is known by the time the
        // briefcase opens.
        GameEvents::Publish(GameEvents::SetExtraCashData{1000});
        GameEvents::Publish(GameEvents::ShowExtraCashView{});
        Seconds(1);
    }

private:
    std::size_t first_ = 0;
    int shows_ = 0;
};

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores. The function is a plain pointer, so a row's lambda cannot capture anything.
struct ButtonCase {
    const char* name;
    // Brings the screen up the way the game does and answers the button.
    engine::Button* (*open)(ButtonRun&);
};

const ButtonCase kButtons[] = {
    {"BriefTakeCar",
     [](ButtonRun& r) {
         r.OpenBrief(false);
         return r.Brief().view->car->takeCar.get();
     }},
    {"VIPTakeJob",
     [](ButtonRun& r) {
         r.OpenBrief(true);
         return r.Brief().vipView->takeJobBtn.get();
     }},
    {"VIPNoThanks",
     [](ButtonRun& r) {
         r.OpenBrief(true);
         return r.Brief().vipView->noThanksBtn.get();
     }},
    {"CashMultiply",
     [](ButtonRun& r) {
         r.OpenCashPanel();
         return r.Complete().view1Data.multiplyBtn.get();
     }},
    {"CashCollect",
     [](ButtonRun& r) {
         r.OpenCashPanel();
         return r.Complete().view1Data.nextBtn.get();
     }},
    {"BonusProgress",
     [](ButtonRun& r) {
         r.OpenProgressPanel();
         return r.Complete().view2Data.bonusProgBtn.get();
     }},
    {"ProgressNext",
     [](ButtonRun& r) {
         r.OpenProgressPanel();
         return r.Complete().view2Data.nextBtn.get();
     }},
    {"UnlockClaim",
     [](ButtonRun& r) {
         r.OpenProgressPanel();
         // Called directly, so the row does not depend on progress reaching an unlock. No frame
         // runs after it: the claim button must be ready to hit as soon as the call returns.
         r.g->levelCompleteController->ShowUnlockToast(nullptr, "");
         return r.g->levelCompleteController->unlockToastView->claimBtn.get();
     }},
    {"HomeStart", [](ButtonRun& r) { return r.Home().view->startBtn.get(); }},
    {"HomeGarage", [](ButtonRun& r) { return r.Home().view->garageBtn.get(); }},
    {"HomeCollection", [](ButtonRun& r) { return r.Home().view->collectionBtn.get(); }},
    {"HomeCrew",
     [](ButtonRun& r) {
         // Stored before home is shown again, so whatever reads the day on that message finds 2.
         r.SetPref(PrefKeys::CurrentDay, 2);
         GameEvents::Publish(GameEvents::ShowHomeView{});
         return r.Home().view->crewBtn.get();
     }},
    {"UpgradeWithCash",
     [](ButtonRun& r) {
         r.OpenUpgrades();
         return r.Upgrades().upgradeDecorButton.get();
     }},
    {"UpgradeWithVideo",
     [](ButtonRun& r) {
         // Flagged before the garage opens. The wallet gets the same 100000 as in the cash row, so
         // it is not a lack of money that leads to a video.
         WritePref(r.engine.prefs(), UpgradeKey(PrefKeys::UpgradeIsAd, GarageUpgradeType::Tools),
                   1);
         r.OpenUpgrades();
         return r.Upgrades().upgradeToolsButton.get();
     }},
    {"UpgradesBack",
     [](ButtonRun& r) {
         r.OpenUpgrades();
         return r.Upgrades().backBtn.get();
     }},
    {"CrewHire",
     [](ButtonRun& r) {
         r.Home().OnCrewTapped();
         r.Seconds(0.5f);
         return r.Crew().hireCrewBtn.get();
     }},
    {"CrewBack",
     [](ButtonRun& r) {
         r.Home().OnCrewTapped();
         r.Seconds(0.5f);
         return r.Crew().backBtn.get();
     }},
    {"CollectionBack",
     [](ButtonRun& r) {
         r.Home().OnCollectionTapped();
         r.Seconds(1.5f);
         return r.Collection().backBtn.get();
     }},
    {"BriefcaseTake",
     [](ButtonRun& r) {
         r.OpenBriefcase();
         return r.Briefcase().extraCashBtn.get();
     }},
    {"BriefcaseLoseIt",
     [](ButtonRun& r) {
         r.OpenBriefcase();
         return r.Briefcase().loseItBtn.get();
     }},
    {"GameOverRetry",
     [](ButtonRun& r) {
         r.Home().view->Hide();
         r.g->gameOverController->Init();
         r.Frames(2);
         return r.g->gameOverController->view->replayBtn.get();
     }},
};

// The two double taps test different things. Within one frame no update runs between the clicks,
// so only what the first click changed at once can stop the second; two frames apart, the screen
// has had time to react.
enum class Taps { Once, TwiceInOneFrame, TwiceTwoFramesApart };

// What the taps start, in a fresh game; the video never ends, as if still being watched.
std::vector<std::string> Play(const ButtonCase& c, Taps taps) {
    ButtonRun run;
    run.Start();
    engine::Button* button = c.open(run);
    EXPECT_NE(button, nullptr);
    if (!button)
        return {};
    // Taken once, before any tap, so the second tap lands on the same spot even if the button has
    // moved or gone by then, as a finger would.
    const engine::Vector2 at = GameRun::Centre(*button);
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(run.engine.ui.Raycast(at).control, button)
        << "the button is not the one under a finger on its centre";
    // Without this, messages from opening the screen, such as the AddToWallet of OpenUpgrades,
    // would let a dead button pass the "started nothing" check.
    run.Mark();
    switch (taps) {
        case Taps::Once:
            run.Tap(at);
            break;
        case Taps::TwiceInOneFrame:
            // Clicked directly instead of through Tap, so that no frame comes between the two.
            button->Click();
            button->Click();
            run.Frames(2);
            break;
        case Taps::TwiceTwoFramesApart:
            run.Tap(at);
            run.Tap(at);
            break;
    }
    // Gives delayed effects time to show up; one that comes later than this is missing from the
    // trace.
    run.Seconds(2.5f);
    return run.Trace();
}

class EveryScreenButton : public ::testing::TestWithParam<ButtonCase> {};

}  // namespace

TEST_P(EveryScreenButton, ADoubleTapDoesWhatOneTapDoes) {
    const std::vector<std::string> once = Play(GetParam(), Taps::Once);
    // Stops here on a dead button, since two taps that do nothing would equal one that does
    // nothing.
    ASSERT_GT(once.size(), 1u) << "one tap started nothing";
    EXPECT_EQ(Play(GetParam(), Taps::TwiceInOneFrame), once) << "two taps in one frame";
    EXPECT_EQ(Play(GetParam(), Taps::TwiceTwoFramesApart), once) << "two taps two frames apart";
}

// With the prefix left empty, a test is called
// EveryScreenButton.ADoubleTapDoesWhatOneTapDoes/HomeStart, for example.
INSTANTIATE_TEST_SUITE_P(, EveryScreenButton, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<ButtonCase>& p) {
                             return std::string(p.param.name);
                         });
