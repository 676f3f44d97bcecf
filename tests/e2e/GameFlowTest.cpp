/*
 * Drives the game from its start-up scene to a loaded street, one fixed step at a time, and checks
 * how the game manager answers the events on the bus. As the game scene loads, the fixture points
 * the manager at counting doubles for the hotwire, brief and player controllers and gives the
 * front recording analytics and rating services. Most tests store preferences first, call Boot,
 * publish events, and then read the doubles, the recorded calls, the preferences and the manager's
 * own fields. The bus and the show-home flag are static and outlive a test, so SetUp sets the flag
 * again and TearDown disposes of the bus.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "common/RecordingAnalytics.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/base/LogCapture.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/Scene.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelReferences.h"
#include "game/getaway/OutroManager.h"
#include "game/heist/Car.h"
#include "game/heist/PlayerController.h"
#include "game/hotwire/HotwireController.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/meta/MissionBriefController.h"
#include "game/services/SDKInitializer.h"

using namespace game;
using engine::Handle;

namespace {

// Seconds per step. The frame counts in the tests come from it: 12 frames are 0.2 s and 90 frames
// are 1.5 s.
constexpr float kDt = 1.0f / 60;

struct RecordingRating : RatingService {
    int requests = 0;
    void RequestPrompt() override { ++requests; }
};

// Stand-ins for controllers whose calls the game manager makes; they only count.
struct CountingHotwire : HotwireController {
    int starts = 0;
    bool noTimeLeft = false;  // the countdown loses the attempt as it starts
    int inits = 0;
    // Leaves out the base call, so the real start never runs. The count goes up before the attempt
    // may end, so a start that loses at once is still counted.
    void StartHighJack() override {
        ++starts;
        if (noTimeLeft)
            GameEvents::EndAttempt(false);
    }
    void Init(Handle<CarBody> c, Handle<PuzzleBox> b) override {
        ++inits;
        // The real Init has to run as well, because the car selection test reads the car and the
        // box it stores.
        HotwireController::Init(std::move(c), std::move(b));
    }
};

// Keeps the mission index of each request in place of opening a brief, so a test can check both
// that it was asked for and for which mission.
struct CountingBrief : MissionBriefController {
    std::vector<int> opened;
    void GetLevel(int mission) override { opened.push_back(mission); }
};

// Neither override calls its base, so a mission start is counted without the real player's
// reaction to it.
struct CountingPlayer : PlayerController {
    int missionStarts = 0;
    int lookDowns = 0;
    void MissionStart(Handle<Car>, const LevelCars&) override { ++missionStarts; }
    void LookDown() override { ++lookDowns; }
};

class GameFlow : public ::testing::Test {
protected:
    // Declared ahead of the log capture, which is built from this engine's log.
    engine::Engine engine{engine::Engine::Options{}};
    content::GameContent data;
    testutil::RecordingAnalytics analytics;
    RecordingRating rating;
    engine::LogCapture logs{engine.log};
    // The three handles are empty until the game scene loads, so they can be read only after Boot.
    Handle<CountingHotwire> hotwire;
    Handle<CountingBrief> brief;
    Handle<CountingPlayer> player;
    // Called at the end of InstallDoubles, with the doubles in place and the manager not yet
    // started. Set it before Boot to change what the manager finds at its start.
    std::function<void(SDKInitializer&)> beforeGameStarts;

    // A run that shows the home screen leaves the static flag false, so it is put back here. The
    // scene callback stays connected for the whole test and swaps in new doubles when the game
    // scene is loaded again.
    void SetUp() override {
        GameManager::showHome = true;
        content::Install(engine, data, content::DefaultDataDir());
        // Swap the counting stand-ins in as soon as the game scene is built, before its first
        // frame runs the game manager's Start.
        engine.scenes.sceneLoaded
            .Connect([this](engine::Scene& scene, engine::LoadSceneMode) {
                // Street scenes load too, and the doubles need the game manager, which is looked
                // up in the scene passed in and used without a null check.
                if (scene.name() == "Game")
                    InstallDoubles(scene);
            })
            .Release();
    }
    void TearDown() override { GameEvents::Dispose(); }

    void InstallDoubles(engine::Scene& scene) {
        GameManager* gm = scene.FindObjectOfType<GameManager>();
        auto& doubles = scene.CreateGameObject("TestDoubles");
        hotwire = &doubles.AddComponent<CountingHotwire>();
        brief = &doubles.AddComponent<CountingBrief>();
        // The manager calls these two through its own references, so changing the references is
        // enough to route its calls to the doubles.
        gm->hotWireController = hotwire.get();
        gm->missionBriefController = brief.get();
        // The player double takes the real player's place in the scene.
        player = &gm->player->gameObject().AddComponent<CountingPlayer>();
        gm->player = player.get();
        SDKInitializer& front = *SDKInitializer::Instance();
        front.SetAnalyticsService(&analytics);
        front.SetRatingService(&rating);
        // Comes last so that the hook finds the doubles and the recording services already set.
        if (beforeGameStarts)
            beforeGameStarts(front);
    }

    // Start-up scene to a loaded street; returns the game manager.
    GameManager& Boot() {
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
        // The manager is looked up again on each pass because it does not exist until the game
        // scene is built. Its level references mark the street as loaded.
        RunUntil([this] { return gm() && gm()->lvlRefs; });
        return *gm();
    }
    GameManager* gm() const { return engine.scenes.FindObjectOfType<GameManager>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kDt);
    }
    // The condition is tested before each step, so one that already holds costs no frame. It is
    // tested once more at the end and must have no side effects. The default limit is 2000 / 60,
    // about 33 s of game time.
    void RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            engine.Step(kDt);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(done()) << "condition not reached in " << maxFrames << " frames";
    }
    int Pref(PrefKeys::IntKey key) { return ReadPref(engine.prefs(), key); }
    void SetPref(PrefKeys::IntKey key, int v) { WritePref(engine.prefs(), key, v); }

    // Publish delivers before it returns, so the new car and box can be read straight after this
    // call.
    void SelectCar(GameManager& g, const CarData& car, const LevelCars& mission) {
        GameEvents::Publish(
            GameEvents::CarSelected{car.car, mission, car.carColorIndex, car.carReward});
        (void)g;
    }
};

}  // namespace

TEST_F(GameFlow, StartUpSwitchesToGameAndLoadsARandomStreet) {
    GameManager& g = Boot();
    EXPECT_TRUE(logs.Contains("INITIALIZING GAME EVENTS"));
    EXPECT_TRUE(logs.Contains("CALLED LOAD LEVEL"));
    engine::Scene* active = engine.scenes.GetActiveScene();
    ASSERT_NE(active, nullptr);
    // The street is picked at random, so only the lower bound of its build index can be checked.
    EXPECT_GE(active->buildIndex(), content::kFirstStreetScene);
    EXPECT_EQ(&g.lvlRefs->scene(), active);
    // With no remote variables set, the manager and the brief both use group A.
    EXPECT_EQ(g.cars, &data.groupA);
    EXPECT_EQ(brief->levelGroupConfig, &data.groupA);
    EXPECT_EQ(Pref(PrefKeys::LevelsComplete), 0);  // created by the first game scene
}

struct EntryCase {
    const char* name;
    int missionStartOB;
    bool showHome;
    bool expectBriefOpened;
    bool expectHome;
};

class GameFlowEntry : public GameFlow, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(GameFlowEntry, ChoosesItsPath) {
    const EntryCase c = GetParam();
    // The hints' keys exist from an earlier start, or a first start writes them all as 0.
    if (c.missionStartOB != 0)
        SetPref(PrefKeys::slimJimOpenOB, 0);
    SetPref(PrefKeys::missionStartOB, c.missionStartOB);
    bool homeShown = false;
    std::vector<std::string> order;
    // These events are published while Boot runs, so a subscription made after it would miss them.
    // The captured locals outlive the hook, which runs inside Boot.
    beforeGameStarts = [&](SDKInitializer&) {
        GameManager::showHome = c.showHome;
        GameEvents::Receive<GameEvents::ShowHomeView>()
            ->Subscribe([&] {
                homeShown = true;
                order.push_back("home");
            })
            .Release();
        GameEvents::Receive<GameEvents::ShowTopView>()
            ->Subscribe([&] { order.push_back("top"); })
            .Release();
    };
    GameManager& g = Boot();
    // The home path leaves the player at the garage's home camera, the other two at the street's
    // start position.
    const engine::Transform& expectedPose =
        c.expectHome ? *g.garageHomeCam : *g.lvlRefs->playerStartPosition;
    EXPECT_TRUE(engine::math::Equals(player->transform().position(), expectedPose.position()));
    EXPECT_EQ(!brief->opened.empty(), c.expectBriefOpened);
    EXPECT_EQ(homeShown, c.expectHome);
    if (c.expectHome) {
        EXPECT_EQ(order, (std::vector<std::string>{"home", "top"}));
        // The flag is used up by showing the home screen, so the next load goes straight to the
        // brief unless it is set again.
        EXPECT_FALSE(GameManager::showHome);
    }
    // A first run clears "Loading" itself; on the other paths the home screen does as it starts.
    EXPECT_TRUE(engine.prefs().HasKey(PrefKeys::Loading.name));
    EXPECT_EQ(Pref(PrefKeys::Loading), 0);
}

// FirstRun has the home flag set and still expects no home screen: a missionStartOB of 0 outranks
// the flag. Reload and Home differ only in the flag, which decides between the brief and the home
// screen.
INSTANTIATE_TEST_SUITE_P(Paths, GameFlowEntry,
                         ::testing::Values(EntryCase{"FirstRun", 0, true, false, false},
                                           EntryCase{"Reload", 1, false, true, false},
                                           EntryCase{"Home", 1, true, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameFlow, StartScreenClosedOpensTheBriefOnTheCurrentMission) {
    SetPref(PrefKeys::slimJimOpenOB, 0);
    SetPref(PrefKeys::missionStartOB, 1);
    SetPref(PrefKeys::CurrentLvl, 3);
    GameManager& g = Boot();
    ASSERT_TRUE(g.playerInGarage);
    int fades = 0;
    GameEvents::Receive<GameEvents::FadeIn>()->Subscribe([&] { ++fades; }).Release();
    // No frame is stepped after this, so the fade, the brief and the player's move must all happen
    // during the publish.
    GameEvents::Publish(GameEvents::StartScreenClosed{});
    EXPECT_EQ(fades, 1);
    EXPECT_FALSE(g.playerInGarage);
    EXPECT_EQ(brief->opened, std::vector<int>{3});
    EXPECT_TRUE(engine::math::Equals(player->transform().position(),
                                     g.lvlRefs->playerStartPosition->position()));
}

// Valid indices run from 0 to Count() - 1, so a stored Count() is the first one out of range.
TEST_F(GameFlow, StoredIndexAtGroupCountStartsAtZero) {
    SetPref(PrefKeys::CurrentLvl, data.groupA.Count());
    EXPECT_EQ(Boot().currentLvl, 0);
}

TEST_F(GameFlow, VipSelectionReplacesCarAndBoxAndReinitialisesTheTimeline) {
    GameManager& g = Boot();
    const LevelCars mission = data.groupA.GetMission(0);
    SelectCar(g, mission.car1, mission);
    // Handles read null once their object is destroyed, which is how the test sees that the second
    // selection removed the first car and box.
    Handle<Car> first = g.targetCar;
    Handle<PuzzleBox> firstBox = g.puzzleBox;
    ASSERT_TRUE(first);
    ASSERT_TRUE(firstBox);
    EXPECT_EQ(first->gameObject().name(), mission.car1.car->name);

    SelectCar(g, mission.car2, mission);
    EXPECT_FALSE(first);  // destroyed at once, not at the end of the frame
    EXPECT_FALSE(firstBox);
    Car& car = *g.targetCar;
    EXPECT_EQ(car.gameObject().name(), mission.car2.car->name);
    EXPECT_EQ(car.reward, mission.car2.carReward);
    EXPECT_EQ(car.colorToUnlock, mission.car2.carColorIndex);
    EXPECT_EQ(car.breakInStep, mission.breakInStep);
    EXPECT_EQ(car.IgnitionStep, mission.IgnitionStep);
    // One Init for each selection; without the second, the hotwire controller would keep handles
    // to the destroyed car and box.
    EXPECT_EQ(hotwire->inits, 2);
    EXPECT_EQ(hotwire->car.get(), &car);
    EXPECT_EQ(hotwire->puzzleBox, g.puzzleBox);

    // Placed at the spawn point, the box at the car's box place, its close view handed over.
    EXPECT_EQ(car.transform().parent(), g.lvlRefs->carSpawnPos.get());
    // A zero local position under the spawn point puts the car exactly on it.
    EXPECT_TRUE(engine::math::Equals(car.transform().localPosition(), engine::Vector3(0)));
    EXPECT_TRUE(engine::math::Equals(g.puzzleBox->transform().position(),
                                     car.puzzleBoxPosition->position()));
    EXPECT_EQ(car.carPositions.closerToBox, g.puzzleBox->closerToBoxPos);
    std::vector<Car*> cars;
    engine.scenes.GetActiveScene()->FindObjectsOfType(cars);
    // A first car left behind in the street would make this 2.
    EXPECT_EQ(cars.size(), 1u);
}

TEST_F(GameFlow, BriefClosedStartsTheMissionAfterTheLookUp) {
    GameManager& g = Boot();
    const LevelCars mission = data.groupA.GetMission(0);
    SelectCar(g, mission.car1, mission);
    // Starts at -1 so that an event that never came differs from a reward of 0.
    int extraCash = -1;
    GameEvents::Receive<GameEvents::SetExtraCashData>()
        ->Subscribe([&](const GameEvents::SetExtraCashData& m) { extraCash = m.baseCash; })
        .Release();
    GameEvents::Publish(GameEvents::MissionBriefClosed{mission});
    EXPECT_EQ(extraCash, mission.car1.carReward);
    EXPECT_EQ(player->missionStarts, 0);
    // 11 frames are 11 / 60 = 0.183 s, just short of the delay. The two further frames below make
    // 13 / 60 = 0.217 s, just past it.
    Frames(11);  // not yet 0.2 s
    EXPECT_EQ(player->missionStarts, 0);
    EXPECT_EQ(analytics.Count("Level Started"), 0);
    Frames(2);
    EXPECT_EQ(player->missionStarts, 1);
    ASSERT_EQ(analytics.Count("Level Started"), 1);
}

struct CountdownCase {
    const char* name;
    std::vector<int> arrivals;  // 0 wheel, 1 door
    int expectedStarts;
};

class GameFlowCountdown : public GameFlow, public ::testing::WithParamInterface<CountdownCase> {};

// Either arrival may start the countdown, and a later one must not start it again: wheel then door
// is two arrivals but one start.
TEST_P(GameFlowCountdown, StartsOnceAtTheFirstArrival) {
    Boot();
    for (int a : GetParam().arrivals) {
        if (a == 0)
            GameEvents::Publish(GameEvents::ReachedWheel{});
        if (a == 1)
            GameEvents::Publish(GameEvents::ReachedDoor{});
    }
    EXPECT_EQ(hotwire->starts, GetParam().expectedStarts);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, GameFlowCountdown,
                         ::testing::Values(CountdownCase{"WheelThenDoor", {0, 1}, 1},
                                           CountdownCase{"DoorOnly", {1}, 1},
                                           CountdownCase{"Nothing", {}, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameFlow, PhaseArrivalsSendTheirEventsWithTheLevel) {
    // A level other than 0 shows that the events carry the stored index and not a default.
    SetPref(PrefKeys::CurrentLvl, 2);
    Boot();
    GameEvents::Publish(GameEvents::ReachedWheel{});
    GameEvents::Publish(GameEvents::ReachedDoor{});
    GameEvents::Publish(GameEvents::ReachedBoxLid{});
    GameEvents::Publish(GameEvents::ReachedCableBox{});
    GameEvents::Publish(GameEvents::ReachedIgnition{});
    const std::vector<std::string> expected = {"Phase-WheelFix", "Phase-Door", "Phase-CableBoxLid",
                                               "Phase-CableBoxInterior", "Phase-Ignition"};
    // Compares the whole list, so a missing, extra or misplaced event fails the test.
    EXPECT_EQ(analytics.events, expected);
    for (const auto& p : analytics.params) {
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].first, "Level");
        // std::get throws if the parameter holds another type, so this checks the type as well as
        // the value.
        EXPECT_EQ(std::get<std::int64_t>(p[0].second), 2);
    }
}

TEST_F(GameFlow, AnArrivalThatLosesTheAttemptSendsNoPhaseAfterTheResult) {
    Boot();
    hotwire->noTimeLeft = true;  // penalties took the whole alarm before the door
    // The double ends the attempt inside its start call, while the manager is still handling this
    // arrival. The manager therefore has to see that the attempt is over before it sends the
    // phase.
    GameEvents::Publish(GameEvents::ReachedDoor{});
    EXPECT_EQ(hotwire->starts, 1);
    EXPECT_TRUE(GameEvents::AttemptOver());
    EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "Phase-Door"), 0);
}

TEST_F(GameFlow, WinningTheLastMissionWrapsTheIndexAndRunsTheEngineStart) {
    const int last = data.groupA.Count() - 1;
    SetPref(PrefKeys::CurrentLvl, last);
    SetPref(PrefKeys::LevelsComplete, 7);
    GameManager& g = Boot();
    const LevelCars mission = data.groupA.GetMission(last);
    SelectCar(g, mission.car1, mission);
    GameEvents::Publish(GameEvents::GameOver{true});
    EXPECT_EQ(Pref(PrefKeys::CurrentLvl), 0);
    EXPECT_EQ(Pref(PrefKeys::LevelsComplete), 8);
    // Only the stored index wraps. With 10 missions, winning index 9 stores 0 while the manager's
    // own field goes on to 10.
    EXPECT_EQ(g.currentLvl, data.groupA.Count());
    EXPECT_TRUE(g.engineStartView->activeSelf());
    // 95 / 60 = 1.58 s, past the 1.5 s after which the engine start view gives way to the outro
    // and the street is hidden.
    Frames(95);  // 1.5 s and a little
    EXPECT_FALSE(g.engineStartView->activeSelf());
    EXPECT_TRUE(g.outroManager->gameObject().activeSelf());
    EXPECT_FALSE(g.lvlRefs->gameObject().activeSelf());
}

TEST_F(GameFlow, LosingChangesNoBookkeeping) {
    // Values other than 0 let the test notice a reset as well as an increment.
    SetPref(PrefKeys::CurrentLvl, 2);
    SetPref(PrefKeys::LevelsComplete, 4);
    Boot();
    GameEvents::Publish(GameEvents::GameOver{false});
    EXPECT_EQ(Pref(PrefKeys::CurrentLvl), 2);
    EXPECT_EQ(Pref(PrefKeys::LevelsComplete), 4);
    EXPECT_EQ(analytics.Count("Level Failed"), 1);
}

TEST_F(GameFlow, RemoteGroupKnownBeforeTheListenerSwitchesBriefAndManager) {
    SetPref(PrefKeys::CurrentLvl, data.groupB.Count());  // valid in A, not in B
    // Set from the hook, so the variables are already there when the manager starts and the brief
    // gets group B too.
    beforeGameStarts = [](SDKInitializer& front) {
        front.SetRemoteVariables({{"ab_config", "1"}, {"review_prompt", "x"}});
    };
    GameManager& g = Boot();
    EXPECT_EQ(g.cars, &data.groupB);
    EXPECT_EQ(brief->levelGroupConfig, &data.groupB);
    EXPECT_EQ(g.ab_config, 1);
    EXPECT_EQ(g.review_prompt, 0);  // does not parse
    EXPECT_EQ(g.currentLvl, 0);     // kept in range of the group in use
    EXPECT_NE(brief->debugText.find("ab_config: 1\n"), std::string::npos);
}

TEST_F(GameFlow, RemoteGroupArrivingLaterSwitchesOnlyTheWinWrapAround) {
    const int lastOfB = data.groupB.Count() - 1;
    // Group B is the shorter one, so its last index is an inner mission of group A. A win wraps to
    // 0 only if B's count is used; A's count would store lastOfB + 1.
    SetPref(PrefKeys::CurrentLvl, lastOfB);
    GameManager& g = Boot();
    const LevelCars mission = data.groupA.GetMission(lastOfB);
    SelectCar(g, mission.car1, mission);
    SDKInitializer::Instance()->SetRemoteVariables({{"ab_config", "1"}});
    EXPECT_EQ(g.cars, &data.groupB);
    // The brief keeps the group it was given at the start, while the manager has already moved to
    // B.
    EXPECT_EQ(brief->levelGroupConfig, &data.groupA);
    GameEvents::Publish(GameEvents::GameOver{true});
    EXPECT_EQ(Pref(PrefKeys::CurrentLvl), 0);  // wrapped at B's count
}

// The panel is closed twice and both times ask for the prompt, so neither a minimum count nor an
// earlier request holds it back.
TEST_F(GameFlow, RatingPromptFollowsTheFirstPanelWithoutAThreshold) {
    Boot();
    GameEvents::Publish(GameEvents::LevelComplete1Closed{});
    GameEvents::Publish(GameEvents::LevelComplete1Closed{});
    EXPECT_EQ(rating.requests, 2);
}

TEST_F(GameFlow, ReloadingTheGameSceneStartsWithAFreshBus) {
    GameManager& first = Boot();
    int oldDeliveries = 0;
    GameEvents::Receive<GameEvents::GameOver>()
        ->Subscribe([&](const GameEvents::GameOver&) { ++oldDeliveries; })
        .Release();
    // Without this handle the wait below would end at once, since the old manager and its street
    // already meet the other two conditions.
    Handle<GameManager> firstHandle(&first);
    engine.scenes.LoadScene(content::kGameScene);
    RunUntil([&] { return !firstHandle && gm() && gm()->lvlRefs; });
    EXPECT_TRUE(GameEvents::IsInitialized());
    SetPref(PrefKeys::LevelsComplete, 0);
    GameEvents::Publish(GameEvents::GameOver{false});
    // The subscription went with the old bus, so code that needs events after a reload must
    // subscribe again.
    EXPECT_EQ(oldDeliveries, 0);
    EXPECT_EQ(analytics.Count("Level Failed"), 1);  // only the new manager answered
}
