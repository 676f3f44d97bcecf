/*
 * Checks when each onboarding hint appears, what takes it away and when it counts as seen in the
 * preferences. The fixture steps an engine by hand: a test publishes a trigger event, the
 * controller answers through the view, and a scripted touch or another game event dismisses the
 * hint. Events act within the publish call, so tests check right after it, whereas touches need
 * frames to be stepped. The preferences live in the engine and outlast a scene, so loading again
 * stands for the next mission. The event hub is static and shared, so it is set up again with each
 * scene and disposed of at teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/hotwire/ChipReplacement.h"
#include "game/onboarding/OBController.h"
#include "game/onboarding/OBView.h"

using namespace game;
using E = GameEvents;

namespace {

constexpr float kFrame = 1.0f / 60;

// Publishes ShowMessage in the Update of a frame whose touch began.
struct Relay : engine::Component {
    void Update() override {
        // This holds just in the frame the touch begins, so one tap publishes one message. It
        // comes from inside the frame's own update, which a test body, running between frames,
        // cannot do.
        if (engine().input.GetMouseButtonDown(0))
            E::Publish(E::ShowMessage{});
    }
};
// The ten kinds that share the plain rule: shown until one touch, then never again. The wedge,
// ignition, chip and blowtorch kinds are left out because they count or close differently and have
// tests of their own.
constexpr OnBoardingType kStandard[] = {
    OnBoardingType::StartMission,      OnBoardingType::SlimJimDoor,
    OnBoardingType::BreakDoorWindow,   OnBoardingType::UnscrewLid,
    OnBoardingType::HighlightTimeline, OnBoardingType::cutCables,
    OnBoardingType::cableDrag,         OnBoardingType::CircleHack,
    OnBoardingType::SliderHack,        OnBoardingType::PipePuzzle};

// The game scene cut down to the hints: the controller, its fourteen overlays and the chip
// walkthrough's four pictures. Each Load is a fresh game scene (a new mission) over the same
// preferences.
class OBControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    engine::ScriptedTouches touches;
    // The scene owns these objects, and Load points all three at the new scene's ones. A pointer
    // copied out before a Load must not be used after it.
    OBController* controller = nullptr;
    OBView* view = nullptr;
    ChipOBController* chipOB = nullptr;
    // One "chip N" entry for each walkthrough step event, so a test can tell that the walkthrough
    // started, or that it never did.
    std::vector<std::string> log;

    void SetUp() override {
        engine.input.SetScreenSize(600, 1000);
        engine.SetScript(&touches);
        // The builder is empty on purpose: Load fills the scene itself, because it needs the
        // pointers to what it creates.
        engine.scenes.registry().Add(1, "Game", [](engine::Scene&) {});
        Load();
    }
    void TearDown() override {
        // The script is a member declared after the engine, so it is destroyed first. Unhooking it
        // here keeps the engine from holding a pointer to a dead object.
        engine.SetScript(nullptr);
        E::Dispose();
    }

    void Load() {
        // Dispose comes before Init so that the new scene's subscribers start on a fresh hub, not
        // beside those of the scene before.
        E::Dispose();
        E::Init();
        engine::Scene& scene = engine.scenes.LoadSceneImmediate(1);
        engine::GameObject& root = scene.CreateGameObject("Onboarding");
        view = &root.AddComponent<OBView>();
        // Addresses of the view's handles, so that the loop can fill each one in place. Their
        // order does not matter, as all get the same kind of empty, hidden object.
        engine::Handle<engine::GameObject>* hints[] = {
            &view->missionStartOB, &view->slimJimOpenOB,     &view->breakWindowOB,
            &view->unscrewLidOB,   &view->wedgeLidOB,        &view->highlightTimelineOB,
            &view->ignitionJamOB,  &view->cutCableOB,        &view->cableDragOB,
            &view->hackingToolOB,  &view->chipReplacementOB, &view->blowtorchOB,
            &view->sliderHackOB,   &view->pipePuzzleOB};
        for (auto* h : hints) {
            engine::GameObject& go = scene.CreateGameObject("Hint", &root.transform());
            go.SetActive(false);
            *h = &go;
        }
        chipOB = &root.AddComponent<ChipOBController>();
        engine::Handle<engine::GameObject>* steps[] = {&chipOB->step1, &chipOB->step2,
                                                       &chipOB->step3, &chipOB->step4};
        // The pictures hang under the chip overlay, so the loop above must have filled that handle
        // first. As its children they count as active in the hierarchy just while the overlay is
        // up too.
        for (auto* st : steps) {
            engine::GameObject& go =
                scene.CreateGameObject("Step", &view->chipReplacementOB->transform());
            go.SetActive(false);
            *st = &go;
        }
        controller = &scene.CreateGameObject("OB").AddComponent<OBController>();
        // Set before the first frame is stepped, so the controller has its view by the time it
        // runs.
        controller->view = view;
        // Subscribed again on every Load, since the hub was renewed above. The test fixture
        // listens beside the real walkthrough and takes nothing from it.
        E::Receive<E::ChipOBStepIncrease>()
            ->Subscribe([this](const E::ChipOBStepIncrease& m) {
                log.push_back("chip " + std::to_string(m.step));
            })
            .Release();
        // One frame lets the new components start; tests read the preferences straight after a
        // Load and count on this.
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
    }
    void Trigger(OnBoardingType type) { E::Publish(E::OBEvents::OnBoardingTrigger{type}); }
    void Tap() {
        // The touch is booked for the next frame, since the current one has already run. Three
        // frames then cover its start and leave time for the controller to react.
        touches.Tap(static_cast<int>(engine.time.frameCount()) + 1, {300, 500});
        Step(3);
    }
    bool Shown(OnBoardingType type) const { return view->IsShown(type); }
    int Pref(PrefKeys::IntKey key) { return ReadPref(engine.prefs(), key); }
};

TEST_F(OBControllerTest, FirstRunWritesEveryHintKeyInOrderOnceAndNotAgain) {
    for (const auto& key : PrefKeys::FirstStartOnboardingKeys)
        EXPECT_TRUE(engine.prefs().HasKey(key.name)) << key.name;
    // The chip counter is not one of the first-start keys, so the first run must leave it
    // unwritten.
    EXPECT_FALSE(engine.prefs().HasKey(PrefKeys::ChipsReplaced.name));
    const std::vector<std::string_view> order = {
        "missionStartOB",      "slimJimOpenOB", "breakWindowOB", "wedgeLidOB",  "unscrewLidOB",
        "highlightTimelineOB", "ignitionJamOB", "cutCableOB",    "cableDragOB", "ChipReplacementOB",
        "hackingToolOB",       "sliderHackOB",  "pipePuzzleOB",  "blowtorchOB"};
    // Stops the test here if the sizes differ, as the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(order.size(), PrefKeys::FirstStartOnboardingKeys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(PrefKeys::FirstStartOnboardingKeys[i].name, order[i]) << i;

    // Seen hints stay seen on later starts while the marker key is there...
    WritePref(engine.prefs(), PrefKeys::cutCableOB, 1);
    // A count of 2 rather than 1 shows that the stored number itself survives, not merely the fact
    // that the hint was seen.
    WritePref(engine.prefs(), PrefKeys::wedgeLidOB, 2);
    Load();
    EXPECT_EQ(Pref(PrefKeys::cutCableOB), 1);
    EXPECT_EQ(Pref(PrefKeys::wedgeLidOB), 2);
    // ... and deleting "slimJimOpenOB" alone resets all fourteen at the next start.
    for (const auto& key : PrefKeys::FirstStartOnboardingKeys)
        WritePref(engine.prefs(), key, 1);
    engine.prefs().DeleteKey(PrefKeys::slimJimOpenOB.name);
    Load();
    for (const auto& key : PrefKeys::FirstStartOnboardingKeys)
        EXPECT_EQ(Pref(key), 0) << key.name;
}

TEST_F(OBControllerTest, EveryStandardHintShowsUntilATouchThenNeverAgain) {
    for (OnBoardingType type : kStandard) {
        SCOPED_TRACE(static_cast<int>(type));
        const PrefKeys::IntKey key = OBController::PrefKey(type);
        Trigger(type);
        EXPECT_TRUE(Shown(type));
        // Left untouched, it stays.
        Step(300);
        EXPECT_TRUE(Shown(type));
        // Showing a hint counts nothing; the key moves from 0 to 1 when the touch dismisses it.
        EXPECT_EQ(Pref(key), 0);
        Tap();
        EXPECT_FALSE(Shown(type));
        EXPECT_EQ(Pref(key), 1);
        Trigger(type);
        EXPECT_FALSE(Shown(type));
    }
}

TEST_F(OBControllerTest, AHintNeverDismissedShowsAgainInTheNextMission) {
    Trigger(OnBoardingType::SlimJimDoor);
    Step(120);
    Load();  // the mission was lost with the hint still up
    // The new scene starts with its overlays hidden, and the old hint is not brought back until it
    // is triggered again.
    EXPECT_FALSE(Shown(OnBoardingType::SlimJimDoor));
    Trigger(OnBoardingType::SlimJimDoor);
    EXPECT_TRUE(Shown(OnBoardingType::SlimJimDoor));
}

TEST_F(OBControllerTest, OneTouchDismissesEveryWaitingHintButNotTheOthers) {
    Trigger(OnBoardingType::HighlightTimeline);
    Trigger(OnBoardingType::PipePuzzle);
    Trigger(OnBoardingType::ChipReplacement);
    Trigger(OnBoardingType::WedgeLid);
    Trigger(OnBoardingType::blowtorch);
    for (OnBoardingType t :
         {OnBoardingType::HighlightTimeline, OnBoardingType::PipePuzzle,
          OnBoardingType::ChipReplacement, OnBoardingType::WedgeLid, OnBoardingType::blowtorch})
        EXPECT_TRUE(Shown(t)) << static_cast<int>(t);
    // Triggering the chip hint publishes step 0 exactly once, and that step turns on the first
    // picture.
    EXPECT_EQ(log, std::vector<std::string>{"chip 0"});
    EXPECT_TRUE(chipOB->step1->activeSelf());
    Tap();
    EXPECT_FALSE(Shown(OnBoardingType::HighlightTimeline));
    EXPECT_FALSE(Shown(OnBoardingType::PipePuzzle));
    EXPECT_EQ(Pref(PrefKeys::highlightTimelineOB), 1);
    EXPECT_EQ(Pref(PrefKeys::pipePuzzleOB), 1);
    // The chip hint leads itself, the wedge goes with the lid, the torch with the clamp.
    EXPECT_TRUE(Shown(OnBoardingType::ChipReplacement));
    EXPECT_TRUE(Shown(OnBoardingType::WedgeLid));
    EXPECT_TRUE(Shown(OnBoardingType::blowtorch));
}

TEST_F(OBControllerTest, ATouchInTheFrameTheHintShowsDoesNotDismissIt) {
    // Booked before the relay exists, so the touch begins in the first of the three frames below.
    // The hint is then triggered during that same frame and must outlive it.
    touches.Tap(static_cast<int>(engine.time.frameCount()) + 1, {300, 500});
    E::Receive<E::ShowMessage>()
        ->Subscribe([this] { Trigger(OnBoardingType::UnscrewLid); })
        .Release();
    engine.scenes.GetActiveScene()->CreateGameObject("Relay").AddComponent<Relay>();
    Step(3);
    EXPECT_TRUE(Shown(OnBoardingType::UnscrewLid));
    // A second, separate touch does dismiss it, so the hint was spared for that one frame and not
    // made immune.
    Tap();
    EXPECT_FALSE(Shown(OnBoardingType::UnscrewLid));
}

TEST_F(OBControllerTest, BlowtorchHintOutlastsEveryTouchUntilTheClampIsBurnt) {
    Trigger(OnBoardingType::blowtorch);
    for (int i = 0; i < 5; ++i)
        Tap();
    EXPECT_TRUE(Shown(OnBoardingType::blowtorch));
    EXPECT_EQ(Pref(PrefKeys::blowtorchOB), 0);
    // The event hides the hint and counts it within the publish call, with no frame stepped in
    // between.
    E::Publish(E::FinishBlowtorchOB{});
    EXPECT_FALSE(Shown(OnBoardingType::blowtorch));
    EXPECT_EQ(Pref(PrefKeys::blowtorchOB), 1);
    Load();
    Trigger(OnBoardingType::blowtorch);
    EXPECT_FALSE(Shown(OnBoardingType::blowtorch));
}

TEST_F(OBControllerTest, WedgeAndKeyHoleHintsShowInTheFirstTwoMissionsWithThem) {
    // Both kinds show while their count is below 2, so missions 0 and 1 show them and missions 2
    // and 3 do not.
    for (int mission = 0; mission < 4; ++mission) {
        SCOPED_TRACE(mission);
        Load();
        Trigger(OnBoardingType::WedgeLid);
        EXPECT_EQ(Shown(OnBoardingType::WedgeLid), mission < 2);
        Tap();  // touches do not take the wedge hint away
        EXPECT_EQ(Shown(OnBoardingType::WedgeLid), mission < 2);
        // Removing the screws is another step of the same lid, and it must neither hide the wedge
        // hint nor count.
        E::Publish(E::LidRemoved{OpenLidStepType::Screws});
        EXPECT_EQ(Shown(OnBoardingType::WedgeLid), mission < 2);
        E::Publish(E::LidRemoved{OpenLidStepType::WedgeOpen});
        EXPECT_FALSE(Shown(OnBoardingType::WedgeLid));
        // The wedge count rises with each wedged lid whether or not the hint was up, giving 1, 2,
        // 3, 4 over the four missions.
        EXPECT_EQ(Pref(PrefKeys::wedgeLidOB), mission + 1);

        Trigger(OnBoardingType::ignitionJam);
        EXPECT_EQ(Shown(OnBoardingType::ignitionJam), mission < 2);
        Tap();
        EXPECT_FALSE(Shown(OnBoardingType::ignitionJam));
        // This count rises when a touch dismisses a shown hint, so it goes 1, 2, 2, 2 and stops
        // once the hint no longer shows.
        EXPECT_EQ(Pref(PrefKeys::ignitionJamOB), std::min(mission + 1, 2));
    }
}

TEST_F(OBControllerTest, CountsAtTheTopOfTheRangeStayThere) {
    // The largest 32-bit int: adding one more would overflow, so the count has to stay as it is.
    WritePref(engine.prefs(), PrefKeys::wedgeLidOB, 2147483647);
    Load();
    E::Publish(E::LidRemoved{OpenLidStepType::WedgeOpen});
    EXPECT_EQ(Pref(PrefKeys::wedgeLidOB), 2147483647);
    // A negative count from a hand-edited file shows the hint and counts up from there.
    WritePref(engine.prefs(), PrefKeys::ignitionJamOB, -3);
    // There is no Load after the write, so the result depends on the stored value as it is now. -3
    // is below 2, so the hint shows, and the touch raises it to -2.
    Trigger(OnBoardingType::ignitionJam);
    EXPECT_TRUE(Shown(OnBoardingType::ignitionJam));
    Tap();
    EXPECT_EQ(Pref(PrefKeys::ignitionJamOB), -2);
}

TEST_F(OBControllerTest, ChipWalkthroughShowsItsPicturesForTheFirstThreeChips) {
    for (int chip = 0; chip < 4; ++chip) {
        SCOPED_TRACE(chip);
        Load();
        log.clear();
        Trigger(OnBoardingType::ChipReplacement);
        if (chip == 3) {
            EXPECT_FALSE(Shown(OnBoardingType::ChipReplacement));
            // The fourth chip publishes no step 0 either, so the pictures are not started behind a
            // hidden overlay.
            EXPECT_TRUE(log.empty());
            continue;
        }
        EXPECT_TRUE(chipOB->step1->activeInHierarchy());
        engine::GameObject* steps[] = {chipOB->step1.get(), chipOB->step2.get(),
                                       chipOB->step3.get(), chipOB->step4.get()};
        for (int s = 1; s <= 4; ++s) {
            // Step s shows the picture at index s and hides the rest: step 1 shows the second
            // picture. Step 4 matches no index, so all four are off while the overlay itself stays
            // up.
            E::Publish(E::ChipOBStepIncrease{s});
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(steps[i]->activeInHierarchy(), i == s) << s << " " << i;
        }
        Tap();
        EXPECT_TRUE(Shown(OnBoardingType::ChipReplacement));  // never hidden by the controller
    }
    // After three walkthroughs and a refused fourth, the separate counter stands at 2, not 3, and
    // the hint's own key at 1.
    EXPECT_EQ(Pref(PrefKeys::ChipReplacementOB), 1);
    EXPECT_EQ(Pref(PrefKeys::ChipsReplaced), 2);
}

// A hint still up when the mission is decided would sit over the result screens, and the tap
// that leaves them would count it as seen.
TEST_F(OBControllerTest, TheMissionsEndTakesEveryHintAwayUnseen) {
    // Nothing is counted in the first round, so the second one starts from the same preferences
    // and tests a win on equal terms.
    for (bool win : {false, true}) {
        SCOPED_TRACE(win);
        Load();
        for (OnBoardingType t :
             {OnBoardingType::HighlightTimeline, OnBoardingType::ignitionJam,
              OnBoardingType::WedgeLid, OnBoardingType::blowtorch, OnBoardingType::ChipReplacement})
            Trigger(t);
        E::Publish(E::GameOver{win});
        for (int i = 0; i < OBController::kHintCount; ++i)
            EXPECT_FALSE(Shown(static_cast<OnBoardingType>(i))) << i;
        Tap();
        // Burning the clamp through after the result must not count the torch hint, which is no
        // longer up.
        E::Publish(E::FinishBlowtorchOB{});
        for (const auto& key : PrefKeys::FirstStartOnboardingKeys)
            EXPECT_EQ(Pref(key), 0) << key.name;
        Load();
        Trigger(OnBoardingType::HighlightTimeline);
        EXPECT_TRUE(Shown(OnBoardingType::HighlightTimeline));
    }
}

// Work still finishing after the result (the last wire cut as the alarm runs out) brings no
// hint: the result screen's tap would mark it seen. The next brief and mission show it again.
TEST_F(OBControllerTest, AHintTriggeredAfterTheResultNeverShows) {
    E::Publish(E::GameOver{false});
    for (OnBoardingType t :
         {OnBoardingType::cableDrag, OnBoardingType::ignitionJam, OnBoardingType::WedgeLid,
          OnBoardingType::blowtorch, OnBoardingType::ChipReplacement}) {
        Trigger(t);
        EXPECT_FALSE(Shown(t)) << static_cast<int>(t);
    }
    EXPECT_TRUE(log.empty()) << "no chip walkthrough";
    Tap();
    for (const auto& key : PrefKeys::FirstStartOnboardingKeys)
        EXPECT_EQ(Pref(key), 0) << key.name;
    // The brief of the same scene still has its hint, and once it closes the attempt's hints
    // come again.
    Trigger(OnBoardingType::StartMission);
    EXPECT_TRUE(Shown(OnBoardingType::StartMission));
    // Closing the brief is what lets the mission's hints through again, here without a new scene
    // being loaded.
    E::Publish(E::MissionBriefClosed{});
    Trigger(OnBoardingType::cableDrag);
    EXPECT_TRUE(Shown(OnBoardingType::cableDrag));
}

TEST_F(OBControllerTest, UnknownKindsChangeNothing) {
    // One past the last of the fourteen kinds, counted from 0, and one before the first: neither
    // may reach an overlay or a key.
    Trigger(static_cast<OnBoardingType>(14));
    Trigger(static_cast<OnBoardingType>(-1));
    Tap();
    for (const auto& key : PrefKeys::FirstStartOnboardingKeys)
        EXPECT_EQ(Pref(key), 0) << key.name;
}

}  // namespace
