/*
 * Checks the top bar's controller: the cash text, the progress bar towards the next unlock, and
 * the messages it sends when the bar fills or a bonus step ends. Progress lives in the
 * preferences, which outlast a scene, while the view and controller are rebuilt by each Load; the
 * tests use this to play several missions in a row. An UpdateProgress message stores the new
 * progress and reports an unlock at once, but the bar and icon follow later through an animation,
 * so the tests check both moments. The usual order is to write preferences, Load, publish, then
 * step the engine.
 */
#include "game/meta/TopViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/RecordingAnalytics.h"
#include "common/ServicesFront.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/meta/TopView.h"
#include "game/services/SDKInitializer.h"

using namespace game;
using engine::GameObject;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class TopViewControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    testutil::RecordingAnalytics analytics;
    engine::Sprite iconA{"a", engine::SpriteShape::Star};
    engine::Sprite iconB{"b", engine::SpriteShape::Car};
    UnlocksConfig unlocks;
    GameObject* bar = nullptr;
    TopView* view = nullptr;
    TopViewController* controller = nullptr;
    // Holds addresses, so a test can tell that the very icon from the config was sent and not
    // merely an equal one.
    std::vector<const engine::Sprite*> filled;
    std::vector<std::string> filledNames;  // the unlock each full bar names, for its toast
    int continued = 0, settingsOpened = 0;

    void SetUp() override {
        // A needs 100 and B needs 150. The tests' numbers rest on these two values and on a step
        // being worth 50.
        unlocks.unlocks = {{"A", 100, &iconA}, {"B", 150, &iconB}};
        // Only registers the builder. Build runs on each Load and points view, bar and controller
        // at new objects, so a reference taken from the old scene must not be used after the next
        // Load.
        engine.scenes.registry().Add(1, "Game", [this](engine::Scene& s) { Build(s); });
        testutil::StartConsentingFront(engine, &analytics, nullptr);
        GameEvents::Init();
        // These subscriptions are made once per test and not once per scene, so filled, continued
        // and settingsOpened keep counting across several Loads.
        GameEvents::Receive<GameEvents::ProgressBarFilled>()
            ->Subscribe([this](const GameEvents::ProgressBarFilled& m) {
                filled.push_back(m.unlockIcon);
                filledNames.push_back(m.unlockName);
            })
            .Release();
        GameEvents::Receive<GameEvents::ContinueEndSequence>()
            ->Subscribe([this] { ++continued; })
            .Release();
        GameEvents::Receive<GameEvents::OpenSettings>()
            ->Subscribe([this] { ++settingsOpened; })
            .Release();
    }
    void TearDown() override { GameEvents::Dispose(); }

    // A fresh game scene, as every mission gets.
    void Load() {
        // The scene gets one frame before Init, and Init reads the preferences, so a test must
        // write them before it calls Load.
        engine.scenes.LoadSceneImmediate(1);
        engine.Step(kDt);
        controller->Init("1200");
    }
    void Build(engine::Scene& s) {
        GameObject& root = s.CreateGameObject("TopBar");
        view = &root.AddComponent<TopView>();
        bar = &s.CreateGameObject("Bg", &root.transform());
        // Starts hidden, so the tests can tell that a message showed the bar.
        bar->SetActive(false);
        view->bg = bar;
        auto filledImage = [&s](const char* name) {
            auto& image = s.CreateGameObject(name).AddComponent<engine::Image>();
            image.type = engine::Image::Type::Filled;
            return &image;
        };
        view->progress = filledImage("Progress");
        view->mirrorProgress = filledImage("Mirror");
        view->cashTxt = &s.CreateGameObject("Cash").AddComponent<engine::Text>();
        view->nextUnlock = &s.CreateGameObject("Icon").AddComponent<engine::Image>();
        view->mirrorNextUnlock = &s.CreateGameObject("IconMirror").AddComponent<engine::Image>();
        view->settingsButton = &s.CreateGameObject("Settings").AddComponent<engine::Button>();
        controller = &s.CreateGameObject("TopView").AddComponent<TopViewController>();
        controller->view = view;
        // The controller gets a pointer to the fixture's config, which lets a test change a
        // requirement before it loads the scene.
        controller->unlockInfo = &unlocks;
    }
    void Step(float seconds) {
        // The half-frame margin keeps rounding in t from adding a frame: Step(0.5f) runs 30
        // frames.
        for (float t = 0; t + kDt / 2 < seconds; t += kDt)
            engine.Step(kDt);
    }
    // The fill animation waits a second, then eases in over one.
    void Settle() { Step(2.2f); }
    int pref(PrefKeys::IntKey key) { return ReadPref(engine.prefs(), key); }
    float fill() const { return view->progress->fillAmount(); }
};

}  // namespace

TEST_F(TopViewControllerTest, ShowsAndHidesOnRequestWithTheBalanceAndTheStoredProgress) {
    WritePref(engine.prefs(), PrefKeys::CurProg, 50);
    WritePref(engine.prefs(), PrefKeys::NextUnlockIndx, 1);
    Load();
    EXPECT_EQ(view->cashTxt->text, "1200");
    // Index 1 selects B, so 50 is measured against 150 and gives a third. Against A's 100 it would
    // have been a half.
    EXPECT_FLOAT_EQ(fill(), 50.0f / 150);
    EXPECT_EQ(view->nextUnlock->sprite, &iconB);
    EXPECT_EQ(view->mirrorNextUnlock->sprite, &iconB);
    EXPECT_FALSE(bar->activeSelf());

    // Showing reads the preferences again: someone else may have moved on since Init.
    WritePref(engine.prefs(), PrefKeys::CurProg, 0);
    WritePref(engine.prefs(), PrefKeys::NextUnlockIndx, 0);
    GameEvents::Publish(GameEvents::ShowTopView{});
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FLOAT_EQ(fill(), 0);
    EXPECT_EQ(view->nextUnlock->sprite, &iconA);
    GameEvents::Publish(GameEvents::HideTopView{});
    EXPECT_FALSE(bar->activeSelf());
    // The home screen brings the bar with it, whatever opened the home.
    GameEvents::Publish(GameEvents::ShowHomeView{});
    EXPECT_TRUE(bar->activeSelf());

    view->settingsButton->Click();
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(TopViewControllerTest, TwoMissionsFillTheBarReachTheFirstUnlockAndStartTowardsTheNext) {
    WritePref(engine.prefs(), PrefKeys::LevelsComplete, 2);
    Load();
    // The false marks a normal mission step and not a bonus. It adds 50 to a stored 0, so the bar
    // is due to reach 50 / 100 = 0.5.
    GameEvents::Publish(GameEvents::UpdateProgress{false});
    EXPECT_FLOAT_EQ(fill(), 0);  // the animation waits a second first
    Step(0.5f);
    EXPECT_FLOAT_EQ(fill(), 0);
    Settle();
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    EXPECT_FLOAT_EQ(view->mirrorProgress->fillAmount(), 0.5f);
    EXPECT_EQ(pref(PrefKeys::CurProg), 50);
    EXPECT_TRUE(filled.empty());
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(continued, 0);  // a normal step that does not fill publishes nothing

    // The second mission starts in a new scene, and the half-full bar comes back from the stored
    // 50.
    Load();
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    GameEvents::Publish(GameEvents::UpdateProgress{false});
    // 50 + 50 reaches A's 100. No frame has run since the message, so the event, the emptied
    // progress and the new index must all be in place before the animation starts.
    ASSERT_EQ(analytics.events, std::vector<std::string>{"Content Unlock"});
    EXPECT_EQ(analytics.params[0], (AnalyticsParams{{"Level", AnalyticsValue(std::int64_t{2})},
                                                    {"Name", AnalyticsValue(std::string("A"))}}));
    EXPECT_EQ(pref(PrefKeys::CurProg), 0);
    EXPECT_EQ(pref(PrefKeys::NextUnlockIndx), 1);
    EXPECT_EQ(view->nextUnlock->sprite, &iconA);  // A until the bar has filled
    // A second of waiting and half a second of easing: the bar has moved off 0.5 but is not full,
    // so ProgressBarFilled must not have been sent yet.
    Step(1.5f);
    EXPECT_GT(fill(), 0.5f);
    EXPECT_TRUE(filled.empty());
    Settle();
    // Filled to exactly 1 with A's icon; the reset then empties it at once and shows B.
    ASSERT_EQ(filled, std::vector<const engine::Sprite*>{&iconA});
    EXPECT_EQ(filledNames, std::vector<std::string>{"A"});
    EXPECT_FLOAT_EQ(fill(), 0);
    EXPECT_EQ(view->nextUnlock->sprite, &iconB);
    EXPECT_EQ(view->mirrorNextUnlock->sprite, &iconB);
    EXPECT_EQ(continued, 0);
}

TEST_F(TopViewControllerTest,
       StepsAgainstRequirementsDropTheSurplusAndOnlyUnfilledBonusStepsContinue) {
    struct Case {
        int requirement;
        std::vector<bool> steps;  // isBonus of each step, one scene
        int unlocksSent;
        int continues;
        int progressAfter;
    };
    // Each step adds 50 and all steps of a case are played in one scene. In the third case 150
    // meets the requirement exactly, which already counts as full.
    const std::vector<Case> cases = {
        {75, {false}, 0, 0, 50},
        {75, {false, false}, 1, 0, 0},  // 100 reaches 75: the extra 25 is lost
        {150, {false, false, false}, 1, 0, 0},
        {150, {false, true}, 0, 1, 100},  // a mission and a bonus add 100 in one visit
        {100, {false, true}, 1, 0, 0},    // a bonus that fills the bar does not continue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requirement << " x" << c.steps.size());
        // The preferences, the event list and the counter outlive a scene, so each case has to
        // reset them or it would start from the previous one's result.
        WritePref(engine.prefs(), PrefKeys::CurProg, 0);
        WritePref(engine.prefs(), PrefKeys::NextUnlockIndx, 0);
        analytics.events.clear();
        continued = 0;
        unlocks.unlocks[0].progNeeded = c.requirement;
        Load();
        // The steps go out back to back with no frame between them, so a later step arrives while
        // the earlier one's animation is still pending.
        for (bool bonus : c.steps)
            GameEvents::Publish(GameEvents::UpdateProgress{bonus});
        Settle();
        EXPECT_EQ(static_cast<int>(analytics.events.size()), c.unlocksSent);
        EXPECT_EQ(continued, c.continues);
        EXPECT_EQ(pref(PrefKeys::CurProg), c.progressAfter);
        // The index started at 0 and goes up by one for each unlock, so it equals the number of
        // unlocks sent.
        EXPECT_EQ(pref(PrefKeys::NextUnlockIndx), c.unlocksSent);
    }
}

TEST_F(TopViewControllerTest, ABonusStepDuringAFillingAnimationStillReportsTheFullBar) {
    WritePref(engine.prefs(), PrefKeys::CurProg, 50);
    Load();
    GameEvents::Publish(GameEvents::UpdateProgress{false});  // 100 of 100: A unlocked
    Step(0.5f);
    GameEvents::Publish(GameEvents::UpdateProgress{true});  // 50 of B's 150
    // The first animation was still in its one-second wait. The second step must report A's full
    // bar itself, before any further frame, or the new animation would replace the old one and A
    // would go unannounced.
    EXPECT_EQ(filled, std::vector<const engine::Sprite*>{&iconA});
    EXPECT_EQ(filledNames, std::vector<std::string>{"A"});
    Settle();
    // Still one after everything has played out: the report made early is not repeated.
    EXPECT_EQ(filled.size(), 1u);
    EXPECT_NEAR(fill(), 50.0f / 150, 1e-5f);
    EXPECT_EQ(view->nextUnlock->sprite, &iconB);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(pref(PrefKeys::CurProg), 50);
}

TEST_F(TopViewControllerTest, PastTheLastUnlockTheLastOneRepeatsAndABadIndexStartsAtTheFirst) {
    // Five lies past the two entries, so the last one, B, is used. With 100 stored, one step of 50
    // reaches its 150.
    WritePref(engine.prefs(), PrefKeys::NextUnlockIndx, 5);
    WritePref(engine.prefs(), PrefKeys::CurProg, 100);
    Load();
    EXPECT_EQ(controller->GetNextUnlock().name, "B");
    GameEvents::Publish(GameEvents::UpdateProgress{false});
    ASSERT_EQ(analytics.params.size(), 1u);
    EXPECT_EQ(analytics.params[0][1].second, AnalyticsValue(std::string("B")));
    // The stored index goes on from 5 to 6; only the lookup is held to the end of the list.
    EXPECT_EQ(pref(PrefKeys::NextUnlockIndx), 6);

    // Capturing must begin before the Load, so that a complaint about the index made during Init
    // is caught as well.
    engine::LogCapture log(engine.log);
    WritePref(engine.prefs(), PrefKeys::NextUnlockIndx, -3);
    Load();
    EXPECT_EQ(controller->GetNextUnlock().name, "A");
    EXPECT_TRUE(log.Contains("NextUnlockIndx"));
}

TEST_F(TopViewControllerTest, CashCountsUpAndANewCountRestartsFromItsOwnStart) {
    Load();
    GameEvents::Publish(GameEvents::UpdateCash{1000, 2000});
    EXPECT_EQ(view->cashTxt->text, "1000");
    // Half way through a count of about half a second the text should be near 1500. The bounds
    // leave 200 either side for frame timing.
    Step(0.25f);
    const int midway = std::stoi(view->cashTxt->text);
    EXPECT_GT(midway, 1300);
    EXPECT_LT(midway, 1700);
    // Sent while the first count is still running. The text must jump to 5000 at once and not go
    // on from the midway value.
    GameEvents::Publish(GameEvents::UpdateCash{5000, 6000});
    EXPECT_EQ(view->cashTxt->text, "5000");
    Step(0.3f);
    EXPECT_GT(std::stoi(view->cashTxt->text), 5000);
    Step(0.3f);
    EXPECT_EQ(view->cashTxt->text, "6000");
    // Runs on well past the end, so that a first count still alive would show by overwriting the
    // text.
    Step(0.5f);
    EXPECT_EQ(view->cashTxt->text, "6000");  // the first count never came back
}
