/*
 * Plays the crew menu in a real scene, with a scripted rewarded video in place of an advert, and
 * checks what a hire changes: the stored values, the figures, the texts, the events, the time
 * scale, the analytics and the haptics. SetUp registers the scene and starts the services once;
 * Load builds the scene anew and keeps the prefs; Open publishes the event that shows the menu. A
 * tap on the hire button starts a video, but its outcome arrives only when the test calls Finish,
 * so the state under a running video can be checked in between.
 */
#include "game/meta/CrewController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/MessageRecorder.h"
#include "common/RecordingAnalytics.h"
#include "common/ServicesFront.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/LogCapture.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/platform/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/meta/CrewMember.h"
#include "game/meta/CrewView.h"
#include "game/meta/LevelCompleteController.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ScriptedRewardedVideo.h"

using namespace game;
using Outcome = ScriptedRewardedVideo::Outcome;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr engine::Color kCloth{0.9f, 0.5f, 0.1f, 1};
constexpr engine::Color kSkin{0.8f, 0.6f, 0.45f, 1};
// A figure's object name is also the key of its stored hire, so Flag depends on these strings.
// Their order is the order of members, which lets one index serve both.
const char* const kNames[] = {"Crew_A", "Crew_B", "Crew_C", "Crew_D", "Crew_E"};

// The amount is the crew size at the moment of the event: for the first hire, 0 when the video
// starts and 1 once the reward is in.
AnalyticsParams CrewParams(int amount) {
    return {{"Placement", AnalyticsValue(std::string("CrewUpgrade"))},
            {"CrewMemberAmount", AnalyticsValue(std::int64_t{amount})}};
}

// A crew menu over five figures of two material slots each, with a front whose videos play a
// scripted outcome when the test finishes them.
class CrewControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    testutil::RecordingAnalytics analytics;
    ScriptedRewardedVideo video;
    CrewController* controller = nullptr;
    CrewView* view = nullptr;
    std::vector<CrewMember*> members;
    testutil::MessageRecorder published;
    // Builds an empty object. An instance of it shows up as a child of the hired figure, so the
    // child count tells whether the burst is there.
    engine::Template burst{"Burst", [](engine::GameObject&) {}};

    void SetUp() override {
        engine.scenes.registry().Add(1, "Game", [this](engine::Scene& s) { Build(s); });
        testutil::StartConsentingFront(engine, &analytics, &video);
        // Fog starts on, so the tests can see the menu turn it off on opening and back on when it
        // closes.
        engine.render.settings.fog = true;
    }
    void TearDown() override {
        GameEvents::Dispose();
        engine.time.SetTimeScale(1);
        // The reward callbacks are static members of SDKInitializer and outlive the fixture, so
        // one test must not leave its own for the next.
        testutil::ClearRewardSlots();
    }

    // Loads the game scene afresh, as every mission does; the prefs carry over.
    void Load() {
        GameEvents::Dispose();
        GameEvents::Init();
        published.names.clear();
        published.Record<GameEvents::MuteAll>("MuteAll");
        published.Record<GameEvents::UnmuteAll>("UnmuteAll");
        published.Record<GameEvents::ShowHomeView>("ShowHomeView");
        // Build appends to this list while the scene loads, so the old entries have to go first.
        // Otherwise index 0 would still name a figure of the earlier scene.
        members.clear();
        engine.scenes.LoadSceneImmediate(1);
        engine.Step(kDt);
    }

    void Build(engine::Scene& s) {
        view = &s.CreateGameObject("View").AddComponent<CrewView>();
        view->holder = &s.CreateGameObject("Holder");
        view->holder->SetActive(false);
        // A Purchase trigger leads from any state into the Purchase state, so the state the card
        // is in shows whether the controller has fired the trigger.
        auto anims = std::make_shared<engine::AnimatorController>("Card");
        anims->AddTrigger("Purchase");
        anims->AddState({.name = "Idle", .length = 1, .loop = true});
        anims->AddState({.name = "Purchase", .length = 0.5f});
        anims->AddAnyStateTransition(
            "Purchase", {.conditions = {engine::AnimatorCondition::Trigger("Purchase")}});
        view->anim = &s.CreateGameObject("Card").AddComponent<engine::Animator>(anims);
        const auto child = [&](const char* name) -> engine::GameObject& {
            return s.CreateGameObject(name, &view->holder->transform());
        };
        view->hireCrewBtn = &child("Hire").AddComponent<engine::Button>();
        view->backBtn = &child("Back").AddComponent<engine::Button>();
        view->nextDayImg = &child("NextDay");
        view->nextDayImg->SetActive(false);
        view->bonusTxt = &child("Bonus").AddComponent<engine::Text>();
        view->dayTxt = &child("Day").AddComponent<engine::Text>();
        for (const char* name : kNames) {
            // The figures are made at the top of the scene and not under the holder, so hiding the
            // menu does not switch them off.
            engine::GameObject& figure = s.CreateGameObject(name);
            auto& renderer = figure.AddComponent<engine::MeshRenderer>();
            // Two slots of different colours show that locking greys both and that a hire gives
            // each slot its own colour back, not the first slot's colour to both.
            renderer.sharedMaterials = {std::make_shared<engine::Material>("Cloth", kCloth),
                                        std::make_shared<engine::Material>("Skin", kSkin)};
            auto& member = figure.AddComponent<CrewMember>();
            member.mesh = &renderer;
            member.unlockVfx = &burst;
            members.push_back(&member);
            view->members.emplace_back(&member);
        }
        controller = &s.CreateGameObject("Crew").AddComponent<CrewController>();
        controller->view = view;
    }

    void Open() { GameEvents::Publish(GameEvents::OpenCrewMenu{}); }
    // One tap on the hire button and the video's outcome.
    void HireWith(Outcome outcome) {
        // The script is replaced on each call, so an outcome never carries over. When the button
        // is disabled the tap starts no video and the call changes nothing, which the test that
        // hires everybody makes use of.
        video.script = {outcome};
        view->hireCrewBtn->Click();
        video.Finish();
    }
    int Stored(PrefKeys::IntKey key) { return ReadPref(engine.prefs(), key); }
    // Gives the raw stored number, so a value such as 2 can be told from a proper 1.
    int Flag(int i) { return ReadPref(engine.prefs(), PrefKeys::CrewMemberUnlocked(kNames[i])); }
    // Counts the figures themselves, while the stored CrewMates is a separate number; tests
    // compare both to see that they agree.
    int Hired() {
        int n = 0;
        for (CrewMember* m : members)
            n += m->isUnlocked ? 1 : 0;
        return n;
    }
    bool HireShown() { return view->hireCrewBtn->gameObject().activeSelf(); }
    // The cast is unchecked. It holds only as long as an engine made with default options uses the
    // recording backend.
    engine::RecordingHapticsBackend& Felt() {
        return static_cast<engine::RecordingHapticsBackend&>(engine.haptics.backend());
    }
};

}  // namespace

TEST(CrewControllerBonus, ShortestSinglePrecisionMultiplier) {
    struct Case {
        int crew;
        const char* text;
    };
    // Each member adds 0.2 to a base of 1, so 7 gives 2.4, and a whole result is written without
    // decimals, as in 2X for 5. Seven is more than the menu's five figures: the text does not cap
    // the count.
    for (const Case& c : std::vector<Case>{{0, "1X Cash"},
                                           {1, "1.2X Cash"},
                                           {2, "1.4X Cash"},
                                           {3, "1.6X Cash"},  // 1.60000002 in single precision
                                           {4, "1.8X Cash"},
                                           {5, "2X Cash"},
                                           {7, "2.4X Cash"}}) {
        EXPECT_EQ(CrewController::BonusText(c.crew), c.text) << c.crew;
    }
}

TEST_F(CrewControllerTest, AFreshMenuOffersTheFirstHireAndGoesBackHome) {
    Load();
    Open();
    EXPECT_TRUE(view->IsShown());
    EXPECT_FALSE(engine.render.settings.fog);
    EXPECT_EQ(view->bonusTxt->text, "1X Cash");
    // The label names the day after the current one. No day is stored here, which counts as day 1;
    // a stored 3 gives day 4 in a later test.
    EXPECT_EQ(view->dayTxt->text, "Available day 2");
    EXPECT_TRUE(HireShown());
    EXPECT_TRUE(view->hireCrewBtn->interactable());
    EXPECT_FALSE(view->nextDayImg->activeSelf());
    for (CrewMember* m : members) {
        EXPECT_FALSE(m->isUnlocked);
        // The member keeps the colour its first slot had before the grey was put on, so it has to
        // be read before the slots are painted.
        EXPECT_EQ(m->originalColor, kCloth);
        for (const auto& slot : m->mesh->materials())
            EXPECT_EQ(slot->color, CrewMember::kLockedColor) << slot->name;
    }

    view->backBtn->Click();
    EXPECT_EQ(published.names, std::vector<std::string>{"ShowHomeView"});
    EXPECT_FALSE(view->IsShown());
    EXPECT_TRUE(engine.render.settings.fog);
}

TEST_F(CrewControllerTest, AWatchedVideoHiresOneLockedMemberAndSaysSo) {
    WritePref(engine.prefs(), PrefKeys::CurrentDay, 3);
    Load();
    Open();
    // Drops whatever was felt during loading and opening, so the counts below belong to this one
    // hire.
    Felt().Clear();
    // Does by hand what HireWith does, because the checks after the click need the video still
    // running.
    video.script = {Outcome::PaidThenDismissed};
    view->hireCrewBtn->Click();
    EXPECT_EQ(engine.time.timeScale(), 0);
    EXPECT_EQ(published.names, std::vector<std::string>{"MuteAll"});
    // A second tap under the video must not start another one; the button comes back when the
    // video is over.
    EXPECT_FALSE(view->hireCrewBtn->interactable());
    view->backBtn->Click();  // under the video: nothing
    EXPECT_TRUE(view->IsShown());

    video.Finish();
    EXPECT_EQ(engine.time.timeScale(), 1);
    EXPECT_EQ(published.names, (std::vector<std::string>{"MuteAll", "UnmuteAll"}));
    EXPECT_EQ(Stored(PrefKeys::CrewMates), 1);
    EXPECT_EQ(Hired(), 1);
    EXPECT_EQ(view->bonusTxt->text, "1.2X Cash");
    EXPECT_EQ(engine::AnimatorController::StringToHash("Purchase"), CrewController::Purchase);
    // The trigger is set by the hire, but the animator changes state only when a frame runs.
    engine.Step(kDt);
    EXPECT_TRUE(view->anim->GetCurrentAnimatorStateInfo(0).IsName("Purchase"));
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"RV Start", "RV End"}));
    EXPECT_EQ(analytics.params[0], CrewParams(0));
    EXPECT_EQ(analytics.params[1], CrewParams(1));
    // The medium impact belongs to the tap, which gives it even when no video is ready. The
    // success pulse comes with the hire.
    EXPECT_EQ(Felt().Count(engine::HapticKind::MediumImpact), 1);
    EXPECT_EQ(Felt().Count(engine::HapticKind::Success), 1);
    EXPECT_TRUE(view->hireCrewBtn->interactable());
    EXPECT_TRUE(view->backBtn->interactable());
    // One hire does not spend the day, so the key of the day lock does not exist yet.
    EXPECT_FALSE(HasPref(engine.prefs(), PrefKeys::WaitNextDay));

    // The test does not fix which figure is hired, so the loop checks each one against its own
    // state: one must have changed and the other four must not.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kNames[i]);
        const auto& slots = members[i]->mesh->materials();
        if (!members[i]->isUnlocked) {
            EXPECT_EQ(Flag(i), 0);
            EXPECT_EQ(slots[0]->color, CrewMember::kLockedColor);
            EXPECT_EQ(members[i]->transform().childCount(), 0);
            continue;
        }
        EXPECT_EQ(Flag(i), 1);
        EXPECT_EQ(slots[0]->color, kCloth);
        EXPECT_EQ(slots[1]->color, kSkin);
        // The burst plays on the figure and is gone three seconds later.
        ASSERT_EQ(members[i]->transform().childCount(), 1);
        EXPECT_EQ(members[i]->transform().GetChild(0).localPosition(), engine::Vector3(0));
        // Together with the frame run above, the burst is still there after 171 frames, or 2.85 s,
        // and gone after 183, or 3.05 s.
        for (int f = 0; f < 170; ++f)
            engine.Step(kDt);
        EXPECT_EQ(members[i]->transform().childCount(), 1);
        for (int f = 0; f < 12; ++f)
            engine.Step(kDt);
        EXPECT_EQ(members[i]->transform().childCount(), 0);
    }
}

TEST_F(CrewControllerTest, TwoHiresSpendTheDayAndTheLockHoldsUntilTheNextDay) {
    WritePref(engine.prefs(), PrefKeys::CurrentDay, 3);
    Load();
    Open();
    HireWith(Outcome::PaidThenDismissed);
    EXPECT_TRUE(HireShown());
    HireWith(Outcome::DismissedThenPaid);
    EXPECT_EQ(Stored(PrefKeys::CrewMates), 2);
    // The lock stores the day on which the second hire was made. The button stays hidden while the
    // current day is 3 and returns on day 4.
    EXPECT_EQ(Stored(PrefKeys::WaitNextDay), 3);
    EXPECT_FALSE(HireShown());
    EXPECT_TRUE(view->nextDayImg->activeSelf());
    EXPECT_EQ(view->bonusTxt->text, "1.4X Cash");
    EXPECT_EQ(view->dayTxt->text, "Available day 4");

    view->backBtn->Click();
    // The scene and its controller are new, so the lock and the two hires seen below come from the
    // prefs.
    Load();  // a later mission of the same day
    Open();
    EXPECT_FALSE(HireShown());
    EXPECT_TRUE(view->nextDayImg->activeSelf());
    EXPECT_EQ(Hired(), 2);

    WritePref(engine.prefs(), PrefKeys::CurrentDay, 4);
    view->backBtn->Click();
    // No scene load this time: opening the menu is enough to read the day again and lift the lock.
    Open();
    EXPECT_TRUE(HireShown());
    EXPECT_FALSE(view->nextDayImg->activeSelf());
    EXPECT_EQ(view->dayTxt->text, "Available day 5");
}

// The count towards the day lock starts again whenever the menu opens. One hire on each of two
// visits makes two members but never two in one visit, so no lock is stored.
TEST_F(CrewControllerTest, TheDaysTwoHiresCountPerVisitOfTheMenu) {
    Load();
    Open();
    HireWith(Outcome::PaidThenDismissed);
    view->backBtn->Click();
    Open();
    HireWith(Outcome::PaidThenDismissed);
    EXPECT_EQ(Stored(PrefKeys::CrewMates), 2);
    EXPECT_FALSE(HasPref(engine.prefs(), PrefKeys::WaitNextDay));
    EXPECT_TRUE(HireShown());
}

TEST_F(CrewControllerTest, AVideoThatFailsOrIsClosedHiresNobody) {
    Load();
    Open();
    for (Outcome outcome : {Outcome::FailedToDisplay, Outcome::DismissedWithoutReward}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        published.names.clear();
        analytics.events.clear();
        HireWith(outcome);
        EXPECT_EQ(engine.time.timeScale(), 1);
        EXPECT_EQ(published.names, (std::vector<std::string>{"MuteAll", "UnmuteAll"}));
        // RV End goes out with a reward only, so a video that pays nothing leaves just the start
        // event.
        EXPECT_EQ(analytics.events, std::vector<std::string>{"RV Start"});
        EXPECT_EQ(Hired(), 0);
        EXPECT_FALSE(HasPref(engine.prefs(), PrefKeys::CrewMates));
        EXPECT_TRUE(view->hireCrewBtn->interactable());
        EXPECT_TRUE(view->backBtn->interactable());
        // A callback left in these slots could be run by the next video, which would then act for
        // this one as well.
        EXPECT_TRUE(SDKInitializer::OnRewardFailed.empty());
        EXPECT_TRUE(SDKInitializer::OnRewardedAdDismissed.empty());
    }
    // No video ready: the tap only vibrates.
    video.ready = false;
    published.names.clear();
    analytics.events.clear();
    Felt().Clear();
    view->hireCrewBtn->Click();
    EXPECT_TRUE(published.names.empty());
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(engine.time.timeScale(), 1);
    EXPECT_EQ(Felt().Count(engine::HapticKind::MediumImpact), 1);
    EXPECT_EQ(Hired(), 0);
}

TEST_F(CrewControllerTest, ARewardAfterTheDismissalStillHiresOnce) {
    Load();
    Open();
    // The dismissal comes first and restores sound and time; the reward follows. The late reward
    // must hire without a second UnmuteAll.
    HireWith(Outcome::DismissedThenPaid);
    EXPECT_EQ(published.names, (std::vector<std::string>{"MuteAll", "UnmuteAll"}));
    EXPECT_EQ(engine.time.timeScale(), 1);
    EXPECT_EQ(Hired(), 1);
    EXPECT_EQ(Stored(PrefKeys::CrewMates), 1);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"RV Start", "RV End"}));
    EXPECT_EQ(analytics.params[1], CrewParams(1));
    // The slot is empty once the reward has been used, so the same video cannot pay twice.
    EXPECT_TRUE(SDKInitializer::OnRewardDone.empty());
}

TEST_F(CrewControllerTest, HiringOnlyPicksLockedMembersAndStopsWhenAllAreHired) {
    // Two hired in an earlier run, under their object names.
    WritePref(engine.prefs(), PrefKeys::CrewMemberUnlocked("Crew_A"), 1);
    WritePref(engine.prefs(), PrefKeys::CrewMemberUnlocked("Crew_D"), 1);
    WritePref(engine.prefs(), PrefKeys::CrewMates, 2);
    Load();
    // Checked before the menu is opened: the figures take their state and colours from the prefs
    // when the scene loads.
    EXPECT_TRUE(members[0]->isUnlocked);
    EXPECT_TRUE(members[3]->isUnlocked);
    EXPECT_EQ(members[0]->mesh->materials()[1]->color, kSkin);
    EXPECT_EQ(members[1]->mesh->materials()[0]->color, CrewMember::kLockedColor);
    Open();
    EXPECT_EQ(view->bonusTxt->text, "1.4X Cash");
    // The first visit hires the third and fourth members. The second hires the fifth, and its
    // other tap finds the button disabled.
    for (int visit = 0; visit < 2; ++visit) {
        HireWith(Outcome::PaidThenDismissed);
        HireWith(Outcome::PaidThenDismissed);
        // No day is stored at first, so the first visit's lock is for day 1 and writing 2 lifts
        // it; the next pass writes 3.
        WritePref(engine.prefs(), PrefKeys::CurrentDay, 2 + visit);  // the lock lifts
        view->backBtn->Click();
        Open();
    }
    // Three were locked: the fourth video of the day was never offered.
    EXPECT_EQ(video.Shows(), 3);
    EXPECT_EQ(Hired(), 5);
    EXPECT_EQ(Stored(PrefKeys::CrewMates), 5);
    EXPECT_EQ(view->bonusTxt->text, "2X Cash");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Flag(i), 1) << kNames[i];
    // The last visit made a single hire, so no day lock hides the button. It stays visible but
    // disabled, because nobody is left to hire.
    EXPECT_TRUE(HireShown());
    EXPECT_FALSE(view->hireCrewBtn->interactable());
}

TEST_F(CrewControllerTest, ThreeHiresRaiseTheMissionRewardBySixtyPercent) {
    Load();
    Open();
    HireWith(Outcome::PaidThenDismissed);
    HireWith(Outcome::PaidThenDismissed);
    // Two hires in one visit lock the rest of the day, so the third needs a later day and a
    // reopened menu.
    WritePref(engine.prefs(), PrefKeys::CurrentDay, 2);
    view->backBtn->Click();
    Open();
    HireWith(Outcome::PaidThenDismissed);
    EXPECT_EQ(view->bonusTxt->text, "1.6X Cash");
    // Ties the menu's text to the payout: three members give 1.6, and 1000 times 1.6 is 1600.
    EXPECT_EQ(LevelCompleteController::ComputeReward(Stored(PrefKeys::CrewMates), 1000), 1600);
}

TEST_F(CrewControllerTest, HandEditedValuesAreReportedAndKeptUntilAHireRewritesThem) {
    WritePref(engine.prefs(), PrefKeys::CrewMates, -3);
    WritePref(engine.prefs(), PrefKeys::CrewMemberUnlocked("Crew_B"), 2);
    // The capture has to start before Load, because the bad member flag is already reported while
    // the scene loads.
    engine::LogCapture log(engine.log);
    Load();
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "Crew_B is 2"));
    EXPECT_FALSE(members[1]->isUnlocked);
    EXPECT_EQ(Flag(1), 2);
    Open();
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "CrewMates is negative (-3)"));
    // A negative count is shown as an empty crew, while the stored -3 is left alone until
    // something is hired.
    EXPECT_EQ(view->bonusTxt->text, "1X Cash");
    EXPECT_EQ(Stored(PrefKeys::CrewMates), -3);
    HireWith(Outcome::PaidThenDismissed);
    // The hire counts up from zero and not from the stored number, so the result is 1 and not -2.
    EXPECT_EQ(Stored(PrefKeys::CrewMates), 1);
}
