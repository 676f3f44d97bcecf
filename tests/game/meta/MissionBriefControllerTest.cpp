/*
 * Plays the mission brief from opening to closing in a hand-built scene, with real engine frames
 * and a video service driven by the test. SetUp registers Build as the scene builder and
 * subscribes counters to the game events; Open then loads that scene, runs one frame and opens the
 * brief on mission 1. From there StepTo moves time on, while tests click buttons or fire video
 * callbacks and read the views, recorded events and preferences. Whatever Build or the opening
 * reads, such as `drawn` or the ShowVIP preference, has to be set before Open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/RecordingAnalytics.h"
#include "common/ServicesFront.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/LevelGroupConfig.h"
#include "game/core/PrefKeys.h"
#include "game/meta/MissionBriefCarOptionView.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/MissionBriefView.h"
#include "game/meta/VIPView.h"
#include "game/services/SDKInitializer.h"

using namespace game;
using engine::GameObject;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A video service whose outcome the test plays out by hand.
struct ScriptedVideo : RewardedVideoService {
    bool ready = true;
    RewardedVideoCallbacks callbacks;
    bool IsReady() const override { return ready; }
    // Nothing is reported until the test calls one of the stored callbacks. A second Show
    // overwrites them, so a test that still needs the first video's callbacks must copy them
    // beforehand.
    void Show(const std::string&, RewardedVideoCallbacks c) override { callbacks = std::move(c); }
};

engine::AnimatorControllerPtr BriefAnimations() {
    auto c = std::make_shared<engine::AnimatorController>("Brief");
    c->AddTrigger("ShowCars");
    c->AddTrigger("Close");
    c->AddState({"Idle", 1.0f});
    c->AddState({"CarsShown", 0.5f});
    c->AddState({"Closed", 0.8f});
    c->AddAnyStateTransition("CarsShown", {{engine::AnimatorCondition::Trigger("ShowCars")}});
    c->AddAnyStateTransition("Closed", {{engine::AnimatorCondition::Trigger("Close")}});
    return c;
}

class MissionBriefControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    testutil::RecordingAnalytics analytics;
    ScriptedVideo video;
    engine::Template regular{"Hatchback", [](GameObject&) {}};
    engine::Template vip{"MuscleCar", [](GameObject&) {}};
    // The models the card has a drawing of, each with these paints.
    std::vector<const char*> drawn = {"MuscleCar", "Hatchback"};
    // Indexed by the mission's colour number, so car1's colour 2 picks the third entry, pure blue.
    const std::vector<engine::Color> kPaints = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    CarDetailsByTemplate details;
    // The brief is given this object's address, so a test can edit a mission after Open and have
    // the next GetLevel use the new lines.
    LevelGroupConfig group;
    engine::Scene* scene = nullptr;
    MissionBriefController* brief = nullptr;
    MissionBriefView* view = nullptr;
    VIPView* vipView = nullptr;
    // Kept in the order of publishing: back() is the latest choice, and the size shows whether a
    // step selected a car again.
    std::vector<GameEvents::CarSelected> selected;
    int closed = 0, onboarding = 0, mutes = 0, unmutes = 0, builds = 0;

    void SetUp() override {
        // The flag is static and outlives the fixture, so it is reset both here and in TearDown to
        // keep one test's offer out of the next.
        MissionBriefController::showVIP = false;
        details["Hatchback"].CarInfoName = "Pipit";
        details["Hatchback"].difficultyLevel = DifficultyLevel::Medium;
        details["MuscleCar"].CarInfoName = "Brawler";
        // Only registers the builder. Build runs when Open loads scene 1, and again on a reload,
        // which is what `builds` counts.
        engine.scenes.registry().Add(1, "Game", [this](engine::Scene& s) { Build(s); });
        testutil::StartConsentingFront(engine, &analytics, &video);
        GameEvents::Init();
        GameEvents::Receive<GameEvents::CarSelected>()
            ->Subscribe([this](const GameEvents::CarSelected& m) { selected.push_back(m); })
            .Release();
        GameEvents::Receive<GameEvents::MissionBriefClosed>()
            ->Subscribe([this] { ++closed; })
            .Release();
        GameEvents::Receive<GameEvents::OBEvents::OnBoardingTrigger>()
            ->Subscribe([this] { ++onboarding; })
            .Release();
        GameEvents::Receive<GameEvents::MuteAll>()->Subscribe([this] { ++mutes; }).Release();
        GameEvents::Receive<GameEvents::UnmuteAll>()->Subscribe([this] { ++unmutes; }).Release();
    }
    void TearDown() override {
        GameEvents::Dispose();
        testutil::ClearRewardSlots();
        MissionBriefController::showVIP = false;
    }

    // Creates the objects and connects the references the controller and views work with. A reload
    // runs it again and points `brief`, `view` and `vipView` at the new scene's objects, so a
    // pointer a test took earlier must not be used after that.
    void Build(engine::Scene& s) {
        ++builds;
        GameObject& root = s.CreateGameObject("MissionBrief");
        brief = &root.AddComponent<MissionBriefController>();
        brief->carDetails = &details;
        GameObject& viewObj = s.CreateGameObject("View");
        view = &viewObj.AddComponent<MissionBriefView>();
        brief->view = view;
        GameObject& bg = s.CreateGameObject("Bg");
        // Starts hidden, like the bubble, the card and the VIP panel below, so finding one of them
        // active later proves that the brief turned it on.
        bg.SetActive(false);
        view->bg = &bg;
        view->anim = &bg.AddComponent<engine::Animator>(BriefAnimations());
        GameObject& bubble = s.CreateGameObject("Bubble");
        bubble.SetActive(false);
        view->textMsgObj = &bubble;
        view->messageText = &s.CreateGameObject("Message").AddComponent<engine::Text>();
        engine::Image& blur = s.CreateGameObject("Blur").AddComponent<engine::Image>();
        blur.material = std::make_shared<engine::Material>("Blur");
        // Any value that the brief itself does not aim for would do: it lets StartResetsTheBlur
        // tell a reset from an untouched material.
        blur.material->SetFloat("_Size", 7);
        view->blurImage = &blur;

        GameObject& cardObj = s.CreateGameObject("Card");
        cardObj.SetActive(false);
        auto& card = cardObj.AddComponent<MissionBriefCarOptionView>();
        view->car = &card;
        card.carName = &s.CreateGameObject("Name").AddComponent<engine::Text>();
        card.carPrice = &s.CreateGameObject("Price").AddComponent<engine::Text>();
        card.easy = &s.CreateGameObject("Easy");
        card.medium = &s.CreateGameObject("Medium");
        card.hard = &s.CreateGameObject("Hard");
        card.special = &s.CreateGameObject("Special");
        card.takeCar = &s.CreateGameObject("Take").AddComponent<engine::Button>();
        card.carIcon = &s.CreateGameObject("Icon").AddComponent<engine::Image>();
        // One drawing per name in `drawn`, in that order, so index 0 is the muscle car by default.
        // The drawings are left active here; a hidden one has been hidden by the card.
        for (const char* name : drawn) {
            MissionBriefCarOptionView::CarDrawing d;
            d.templateName = name;
            GameObject& drawing = s.CreateGameObject(std::string("Drawing.") + name);
            d.root = &drawing;
            d.paintParts = {
                &s.CreateGameObject("Body", &drawing.transform()).AddComponent<engine::Image>()};
            d.paints = kPaints;
            card.carDrawings.push_back(d);
        }

        GameObject& vipObj = s.CreateGameObject("VIP");
        vipObj.SetActive(false);
        vipView = &vipObj.AddComponent<VIPView>();
        brief->vipView = vipView;
        vipView->takeJobBtn = &s.CreateGameObject("TakeJob").AddComponent<engine::Button>();
        vipView->noThanksBtn = &s.CreateGameObject("NoThanks").AddComponent<engine::Button>();
        vipView->cashTxt = &s.CreateGameObject("Cash").AddComponent<engine::Text>();
    }

    // Loads the scene and opens the brief on a mission with `texts`.
    void Open(std::vector<std::string> texts) {
        LevelCars mission;
        mission.startTexts = std::move(texts);
        // Template, colour index and reward. The two cars differ in all three, so a test can tell
        // from any of them which car was selected.
        mission.car1 = {&regular, 2, 180};
        mission.car2 = {&vip, 1, 450};
        // The mission sits at index 1 behind a filler, so code that ignored the index would show
        // "unused". The same 1 comes back as the "Level" value in the analytics.
        group.carLevels = {LevelCars{}, mission};
        group.carLevels[0].startTexts = {"unused"};
        engine.scenes.LoadSceneImmediate(1);
        // Lets the controller's Start run before the brief opens. This frame is not counted in
        // elapsed_, so time 0 is the opening.
        engine.Step(kDt);
        brief->Init(&group);
        brief->GetLevel(1);
    }
    // Steps until `seconds` of game time have passed since the opening.
    void StepTo(float seconds) {
        // The target is absolute, so a time already reached steps nothing. Half a frame of
        // tolerance picks the nearest frame: 0.15 s is 9 steps. A later GetLevel does not reset
        // the clock, so targets after a reopening still count from the first one.
        while (elapsed_ + kDt / 2 < seconds) {
            engine.Step(kDt);
            elapsed_ += kDt;
        }
    }
    std::string message() const { return view->messageText->text; }
    bool carsShown() const {
        return view->anim->GetCurrentAnimatorStateInfo(0).IsName("CarsShown");
    }

private:
    float elapsed_ = 0;
};

}  // namespace

TEST_F(MissionBriefControllerTest, OpeningBlursInSelectsCar1AndFillsTheCard) {
    Open({"Only line."});
    EXPECT_TRUE(view->bg->activeSelf());
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].car, &regular);
    EXPECT_EQ(selected[0].carColor, 2);
    EXPECT_EQ(selected[0].carReward, 180);
    EXPECT_EQ(selected[0].missionData.startTexts[0], "Only line.");
    EXPECT_EQ(view->car->carName->text, "Pipit");
    EXPECT_EQ(view->car->carPrice->text, "180");
    EXPECT_FALSE(view->car->easy->activeSelf());
    EXPECT_TRUE(view->car->medium->activeSelf());
    EXPECT_FALSE(view->car->hard->activeSelf());
    EXPECT_FALSE(view->car->special->activeSelf());
    EXPECT_EQ(engine.render.quality.shadows(), engine::ShadowQuality::Disable);
    // Read before any frame has passed since the opening: the blur has to rise over time and not
    // jump to its final value.
    EXPECT_LT(view->blur(), 3.0f);
    StepTo(0.15f);
    // Half of the final 3.0 at 0.15 s fits a linear rise over 0.3 s. That is about 0.17 per frame,
    // so the tolerance is less than one frame's change.
    EXPECT_NEAR(view->blur(), 1.5f, 0.11f);
    StepTo(0.4f);
    EXPECT_FLOAT_EQ(view->blur(), 3.0f);
}

// Message k (from 1) shows at 1.75 + 4 (k - 1) s for k >= 2; "ShowCars" and the onboarding
// trigger come with the last one, or at 1.75 s with a single message.
struct TimingCase {
    std::vector<std::string> texts;
    float cardAt;
    // One entry fewer than `texts`, because the first message is set at the opening and appears
    // with the card at cardAt.
    std::vector<float> messageAt;  // for messages 2..n
    float showCarsAt;
};

class MissionBriefControllerTiming : public MissionBriefControllerTest,
                                     public ::testing::WithParamInterface<TimingCase> {};

TEST_P(MissionBriefControllerTiming, MessagesAndCardFollowTheirTimes) {
    const TimingCase& c = GetParam();
    // Three frames. Checking on both sides of a due time pins the change to a window of 0.1 s.
    constexpr float kMargin = 0.05f;
    Open(c.texts);
    // The first text is in place from the start, but its bubble stays hidden until the card
    // appears.
    EXPECT_EQ(message(), c.texts[0]);
    StepTo(c.cardAt - kMargin);
    EXPECT_FALSE(view->car->gameObject().activeSelf());
    EXPECT_FALSE(view->textMsgObj->activeSelf());
    EXPECT_FALSE(carsShown());
    StepTo(c.cardAt + kMargin);
    EXPECT_TRUE(view->car->gameObject().activeSelf());
    EXPECT_TRUE(view->textMsgObj->activeSelf());
    // Entry k belongs to message k + 2, which is texts[k + 1]. With k = 0 in the three-line case,
    // "One." must still show at 5.70 s and "Two." at 5.80 s, with textIndex 1.
    for (std::size_t k = 0; k < c.messageAt.size(); ++k) {
        StepTo(c.messageAt[k] - kMargin);
        EXPECT_EQ(message(), c.texts[k]) << "before message " << k + 2;
        // Holds before the last message too, so the cars and the onboarding trigger cannot come
        // ahead of it.
        EXPECT_FALSE(carsShown());
        EXPECT_EQ(onboarding, 0);
        StepTo(c.messageAt[k] + kMargin);
        EXPECT_EQ(message(), c.texts[k + 1]) << "after message " << k + 2;
        EXPECT_EQ(brief->textIndex, static_cast<int>(k + 1));
    }
    StepTo(c.showCarsAt + kMargin);
    EXPECT_TRUE(carsShown());
    EXPECT_EQ(onboarding, 1);
    // Ten more seconds cover two further message intervals: the cycle must stop at the last line
    // without wrapping round, and the brief must not close by itself.
    StepTo(c.showCarsAt + 10);
    EXPECT_EQ(message(), c.texts.back());
    EXPECT_EQ(closed, 0);
}

// The one-line case has no later message, so its cars show with the card. In the others showCarsAt
// equals the last entry of messageAt.
INSTANTIATE_TEST_SUITE_P(
    , MissionBriefControllerTiming,
    ::testing::Values(TimingCase{{"One."}, 1.75f, {}, 1.75f},
                      TimingCase{{"One.", "Two."}, 1.75f, {5.75f}, 5.75f},
                      TimingCase{{"One.", "Two.", "Three."}, 1.75f, {5.75f, 9.75f}, 9.75f}));

// The card draws its own car, in the mission's colour (car1 is the hatchback in its third
// paint); a car the card has no drawing of keeps the generic icon.
TEST_F(MissionBriefControllerTest, TheCardDrawsItsCarInItsColour) {
    Open({"Hi"});
    // Well past 1.75 s, when the card has appeared.
    StepTo(3);
    const MissionBriefCarOptionView& card = *view->car;
    ASSERT_EQ(card.carDrawings.size(), 2u);
    EXPECT_FALSE(card.carDrawings[0].root->activeSelf()) << "the muscle car's drawing";
    EXPECT_TRUE(card.carDrawings[1].root->activeSelf()) << "the hatchback's drawing";
    const engine::Color paint = card.carDrawings[1].paintParts.front()->color;
    EXPECT_TRUE(paint.b == 1 && paint.r == 0 && paint.g == 0);
    EXPECT_FALSE(card.carIcon->gameObject().activeSelf());
}

TEST_F(MissionBriefControllerTest, ACarWithoutADrawingKeepsTheGenericIcon) {
    // Must come before Open, since Build reads the list while the scene loads. The hatchback,
    // which is car1, then has no drawing.
    drawn = {"MuscleCar"};
    Open({"Hi"});
    StepTo(3);
    EXPECT_FALSE(view->car->carDrawings[0].root->activeSelf());
    EXPECT_TRUE(view->car->carIcon->gameObject().activeSelf());
}

TEST_F(MissionBriefControllerTest, ReopeningOnAShorterMissionMidCycleShowsOnlyItsOwnLines) {
    Open({"One.", "Two.", "Three."});
    StepTo(6);  // the cycle has shown "Two." and waits for "Three."
    group.carLevels[0].startTexts = {"Solo.", "Duo."};
    // The old cycle would show its third line at 9.75 s. If it kept running, it would move
    // textIndex to 2, past the end of the new two-line mission. The new "Duo." is due at 6 + 5.75
    // = 11.75 s, long before the check at 30 s.
    brief->GetLevel(0);
    StepTo(30);
    EXPECT_EQ(message(), "Duo.");
    EXPECT_EQ(brief->textIndex, 1);
}

TEST_F(MissionBriefControllerTest, TakingTheCarClosesAfterTheAnimationAndUnblurs) {
    Open({"One."});
    StepTo(2.0f);
    // The closing animation takes 0.8 s from here, so the brief closes near 2.8 s. The checks at
    // 2.75 s and 2.85 s stand on either side, and the background must stay up until then.
    view->car->takeCar->Click();
    StepTo(2.05f);
    EXPECT_TRUE(view->anim->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    StepTo(2.75f);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(view->bg->activeSelf());
    StepTo(2.85f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(view->bg->activeSelf());
    // The blur is given half a second after the close to fall back to zero.
    StepTo(3.3f);
    EXPECT_FLOAT_EQ(view->blur(), 0.0f);
}

TEST_F(MissionBriefControllerTest, TheTakeButtonStartsTheMissionOncePerOpening) {
    Open({"One."});
    StepTo(2.0f);
    view->car->takeCar->Click();
    // No frame runs between the two clicks, so the guard against a second start has to take effect
    // inside the first click's handler.
    view->car->takeCar->Click();  // the same frame
    StepTo(2.04f);
    view->car->takeCar->Click();  // two frames later, during the close
    EXPECT_FALSE(view->car->takeCar->IsInteractable());
    StepTo(4.0f);
    EXPECT_EQ(closed, 1);
    // Opened again, the card takes a tap again.
    brief->GetLevel(1);
    // Two seconds after the reopening at 4.0 s, so the card is showing again. The click here
    // closes the brief at about 6.8 s, before the check at 7.0 s.
    StepTo(6.0f);
    EXPECT_TRUE(view->car->takeCar->IsInteractable());
    view->car->takeCar->Click();
    StepTo(7.0f);
    EXPECT_EQ(closed, 2);
}

TEST_F(MissionBriefControllerTest, StartResetsTheBlur) {
    Open({"One."});
    // Start ran in the first frame, before the brief opened: the authored 7 is gone.
    EXPECT_LT(view->blur(), 1.0f);
}

// Starts each test with the brief already open at time 0 and a VIP offer pending. The preference
// is written after the base SetUp and before Open; the static flag is still false then, so the
// saved value alone must bring up the offer.
class MissionBriefControllerVIP : public MissionBriefControllerTest {
protected:
    void SetUp() override {
        MissionBriefControllerTest::SetUp();
        WritePref(engine.prefs(), PrefKeys::ShowVIP, 1);
        Open({"One.", "Two."});
    }
    // The offer is held in a static flag and in a saved preference, and both have to be cleared:
    // the saved one alone is enough to raise the offer again.
    bool flagCleared() {
        return !MissionBriefController::showVIP && ReadPref(engine.prefs(), PrefKeys::ShowVIP) == 0;
    }
};

TEST_F(MissionBriefControllerVIP, PendingOfferSelectsCar2AtOnceAndShowsThePanelAfterTwoSeconds) {
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].car, &vip);
    EXPECT_EQ(selected[0].carColor, 1);
    EXPECT_EQ(selected[0].carReward, 450);
    // The panel shows car2's reward with a plus sign, filled in at the opening although the panel
    // appears only at about 2 s.
    EXPECT_EQ(vipView->cashTxt->text, "+450");
    EXPECT_EQ(view->car->carName->text, "Pipit");  // the card always shows car1
    StepTo(1.95f);
    EXPECT_FALSE(vipView->gameObject().activeSelf());
    StepTo(2.05f);
    EXPECT_TRUE(vipView->gameObject().activeSelf());
    // Without an offer the card would have come at 1.75 s and the second line at 5.75 s. While the
    // panel is unanswered, both stay back.
    StepTo(8.0f);
    EXPECT_FALSE(view->car->gameObject().activeSelf());
    EXPECT_FALSE(view->textMsgObj->activeSelf());
}

TEST_F(MissionBriefControllerVIP, DecliningSelectsCar1AgainShowsTheMessagesAndClearsTheFlag) {
    StepTo(2.5f);
    vipView->noThanksBtn->Click();
    // Checked without stepping a frame, so the click itself must hide the panel, show the card and
    // bubble and select car1.
    EXPECT_FALSE(vipView->gameObject().activeSelf());
    EXPECT_TRUE(view->car->gameObject().activeSelf());
    EXPECT_TRUE(view->textMsgObj->activeSelf());
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[1].car, &regular);
    EXPECT_EQ(selected[1].carReward, 180);
    EXPECT_TRUE(flagCleared());
    // The message cycle counts from the decline and skips the opening's 1.75 s wait: "Two." comes
    // 4 s after the click, at 6.5 s, and brings the cars as it is the last line.
    StepTo(2.5f + 4.05f);
    EXPECT_EQ(message(), "Two.");
    EXPECT_TRUE(carsShown());
}

TEST_F(MissionBriefControllerVIP, WatchedVideoClosesWithTheVIPCar) {
    StepTo(2.5f);
    vipView->takeJobBtn->Click();
    // Game time stands still while the video plays, so the tests fire the callbacks directly and
    // do not step until one of them has set the scale back to 1.
    EXPECT_EQ(engine.time.timeScale(), 0.0f);
    EXPECT_EQ(mutes, 1);
    ASSERT_EQ(analytics.events, std::vector<std::string>{"RV Start"});
    const AnalyticsParams expected{{"Placement", AnalyticsValue(std::string("VIPClient"))},
                                   {"Level", AnalyticsValue(std::int64_t{1})}};
    EXPECT_EQ(analytics.params[0], expected);
    video.callbacks.rewarded(Reward{"vip", 1});
    video.callbacks.dismissed();  // after the reward: the slots are already empty
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"RV Start", "RV End"}));
    EXPECT_EQ(analytics.params[1], expected);
    EXPECT_EQ(engine.time.timeScale(), 1.0f);
    EXPECT_EQ(unmutes, 1);
    EXPECT_TRUE(flagCleared());
    // The close starts with the reward at 2.5 s and takes the animation's 0.8 s, ending at about
    // 3.3 s.
    StepTo(2.5f + 0.85f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(selected.size(), 1u);  // car2 from the opening stays the stolen car
}

// A reward that comes after the player closed the VIP video.
TEST_F(MissionBriefControllerVIP, ALateRewardWithThePanelStillUpGivesTheVIPCar) {
    StepTo(2.5f);
    vipView->takeJobBtn->Click();
    // Dismissal without a reward ends the offer's flag but leaves the panel usable. The stored
    // callbacks stay live, so a reward may still follow.
    video.callbacks.dismissed();
    EXPECT_TRUE(flagCleared());
    EXPECT_TRUE(vipView->takeJobBtn->IsInteractable());
    video.callbacks.rewarded(Reward{"vip", 1});
    // "RV End" is sent for the reward, not for the dismissal, and it is sent even when the reward
    // comes second.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"RV Start", "RV End"}));
    // The late reward has started the close, so no further video may be started from the panel.
    EXPECT_FALSE(vipView->takeJobBtn->IsInteractable());
    StepTo(3.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(selected.back().car, &vip);
}

TEST_F(MissionBriefControllerVIP, ALateRewardAfterDecliningStillGivesTheVIPCarWhileTheBriefIsOpen) {
    StepTo(2.5f);
    vipView->takeJobBtn->Click();
    video.callbacks.dismissed();
    vipView->noThanksBtn->Click();
    // Declining has switched the mission to car1. The reward then has to select car2 again,
    // because the brief is still open and the choice can change.
    ASSERT_EQ(selected.back().car, &regular);
    video.callbacks.rewarded(Reward{"vip", 1});
    EXPECT_EQ(selected.back().car, &vip);
    // Otherwise a tap during the closing animation could start the mission a second time.
    EXPECT_FALSE(view->car->takeCar->IsInteractable());
    StepTo(3.5f);
    EXPECT_EQ(closed, 1);
    // The reward was spent on this mission, so nothing may be stored for the next one.
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::VIPEarned), 0);
}

TEST_F(MissionBriefControllerVIP,
       ALateRewardAfterTheRegularCarWasTakenGivesTheVIPCarInTheNextBrief) {
    StepTo(2.5f);
    vipView->takeJobBtn->Click();
    video.callbacks.dismissed();
    vipView->noThanksBtn->Click();
    view->car->takeCar->Click();
    StepTo(3.5f);
    ASSERT_EQ(closed, 1);
    video.callbacks.rewarded(Reward{"vip", 1});
    video.callbacks.rewarded(Reward{"vip", 1});  // reported twice: kept once
    EXPECT_EQ(selected.back().car, &regular);    // this mission's car stays
    // With the brief already closed, the reward is saved as a preference. It holds 1 after two
    // reports, so it is a flag and not a running total.
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::VIPEarned), 1);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"RV Start", "RV End"}));

    // The next brief: no offer, no video, the card is the VIP car's.
    selected.clear();
    // Opening spends the saved reward at once: the preference returns to 0 and car2 is the only
    // car selected, with its own name on the card.
    brief->GetLevel(1);
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::VIPEarned), 0);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].car, &vip);
    EXPECT_EQ(view->car->carName->text, "Brawler");
    // The reopening was at 3.5 s, so the card was due at 5.25 s and an offer panel would have
    // appeared at about 5.5 s. Both times have passed.
    StepTo(6.0f);
    EXPECT_FALSE(vipView->gameObject().activeSelf());
    EXPECT_TRUE(view->car->gameObject().activeSelf());
    view->car->takeCar->Click();
    StepTo(7.0f);
    EXPECT_EQ(closed, 2);
    // Taking the car closes the brief without publishing another selection.
    EXPECT_EQ(selected.size(), 1u);
}

TEST_F(MissionBriefControllerVIP, TwoVideosThatBothPayGiveOneVIPJob) {
    StepTo(2.5f);
    vipView->takeJobBtn->Click();
    // Copied because the next click makes ScriptedVideo overwrite the stored callbacks. The first
    // video's late reward can then arrive while the second is still playing.
    const RewardedVideoCallbacks first = video.callbacks;
    first.dismissed();
    vipView->takeJobBtn->Click();  // another video
    first.rewarded(Reward{"vip", 1});
    video.callbacks.rewarded(Reward{"vip", 1});
    video.callbacks.dismissed();
    StepTo(4.0f);
    // Both rewards lead to one close, and the second is not saved for the next brief either.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::VIPEarned), 0);
    EXPECT_EQ(engine.time.timeScale(), 1.0f);
}

// One way for a video to end without a reward. `play` is a plain function pointer, so the lambdas
// given below cannot capture anything.
struct VideoOutcome {
    const char* name;
    void (*play)(RewardedVideoCallbacks&);
};

class MissionBriefControllerVIPVideoLost : public MissionBriefControllerVIP,
                                           public ::testing::WithParamInterface<VideoOutcome> {};

TEST_P(MissionBriefControllerVIPVideoLost,
       ClearsTheFlagKeepsThePanelAndTheOfferCanStillBeDeclined) {
    StepTo(2.5f);
    vipView->takeJobBtn->Click();
    GetParam().play(video.callbacks);
    EXPECT_EQ(engine.time.timeScale(), 1.0f);
    EXPECT_EQ(unmutes, 1);
    EXPECT_TRUE(flagCleared());
    EXPECT_TRUE(vipView->gameObject().activeSelf());
    EXPECT_TRUE(vipView->takeJobBtn->interactable());
    // A lost video leaves its "RV Start" without an "RV End".
    EXPECT_EQ(analytics.events, std::vector<std::string>{"RV Start"});
    // A close started at 2.5 s would have finished by 3.3 s, so this shows that none was started.
    StepTo(3.5f);
    EXPECT_EQ(closed, 0);
    // The flag is already cleared, yet the panel still accepts a click: a second "RV Start" makes
    // two events.
    vipView->takeJobBtn->Click();  // another video
    EXPECT_EQ(analytics.events.size(), 2u);
    video.callbacks.dismissed();
    vipView->noThanksBtn->Click();
    // Car2 from the opening, then car1 from declining; the lost videos select nothing.
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[1].car, &regular);
}

// The last argument names each case after its `name` field, which GoogleTest requires to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    , MissionBriefControllerVIPVideoLost,
    ::testing::Values(VideoOutcome{"Dismissed", [](RewardedVideoCallbacks& c) { c.dismissed(); }},
                      VideoOutcome{"Failed", [](RewardedVideoCallbacks& c) { c.failed(3); }}),
    [](const ::testing::TestParamInfo<VideoOutcome>& p) { return std::string(p.param.name); });

TEST_F(MissionBriefControllerVIP, NoVideoReadyOnlyVibrates) {
    // Set after the brief has opened, so readiness must be asked for at the click. With no video
    // there is no event, pause or mute, and the offer stays pending.
    video.ready = false;
    StepTo(2.5f);
    vipView->takeJobBtn->Click();
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(engine.time.timeScale(), 1.0f);
    EXPECT_EQ(mutes, 0);
    EXPECT_TRUE(MissionBriefController::showVIP);
}

TEST_F(MissionBriefControllerTest, EnableVIPSetsTheFlagAndThePreference) {
    Open({"One."});
    // Both places are written: the static flag for the running game and the preference, which the
    // VIP fixture shows is enough to raise an offer.
    GameEvents::Publish(GameEvents::EnableVIP{});
    EXPECT_TRUE(MissionBriefController::showVIP);
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::ShowVIP), 1);
}

TEST_F(MissionBriefControllerTest, ReloadGameLoadsTheGameSceneAfterASecond) {
    Open({"One."});
    brief->ReloadGame();
    // Open's own load is the first build. The reload must wait about a second of game time, so the
    // count is still 1 here and 2 by 1.1 s.
    StepTo(0.95f);
    EXPECT_EQ(builds, 1);
    StepTo(1.1f);
    EXPECT_EQ(builds, 2);
}
