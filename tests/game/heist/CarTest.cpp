/*
 * Drives one car through its mission steps and checks the messages, haptics, colliders, paint and
 * saved colour keys that result. The fixture wires the car to its door, window, lock and wheel
 * clamp, and records chosen messages in order. A test picks the break-in and wheel steps through
 * StartMission, triggers a part or publishes a message, then steps frames to let the door or the
 * haptics play out. Message state is reached through static calls, so it is set up before the car
 * exists and disposed of after every test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "common/OneScene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/LogCapture.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/heist/Car.h"
#include "game/heist/Door.h"
#include "game/puzzles/CarWindow.h"
#include "game/puzzles/DoorLock.h"
#include "game/puzzles/WheelBoot.h"

using namespace game;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kClosedLength = 0.5f;  // the state "OpenDoor" leaves
constexpr float kOpenLength = 2.0f;

const engine::Color kRed{1, 0, 0, 1};
const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kBlue{0, 0, 1, 1};
const engine::Color kWhite{1, 1, 1, 1};

// Any state can jump to opening or closing on its trigger. The closed state lasts 0.5 s and the
// opening 2 s, far enough apart for a test to tell which of the two lengths the car waited for.
engine::AnimatorControllerPtr DoorController() {
    auto c = std::make_shared<engine::AnimatorController>("TestDoor");
    c->AddTrigger("OpenDoor");
    c->AddTrigger("CloseDoor");
    c->AddState({.name = "Closed", .length = kClosedLength, .loop = true});
    c->AddState({.name = "OpenDoor", .length = kOpenLength});
    c->AddState({.name = "CloseDoor", .length = 0.1f});
    c->AddAnyStateTransition("OpenDoor",
                             {.conditions = {engine::AnimatorCondition::Trigger("OpenDoor")}});
    c->AddAnyStateTransition("CloseDoor",
                             {.conditions = {engine::AnimatorCondition::Trigger("CloseDoor")}});
    return c;
}

// Which messages arrived, in order.
struct Heard {
    std::vector<std::type_index> order;
    template <class T>
    void Listen() {
        // The callback keeps a pointer to this object, so it must not move or be destroyed while
        // messages can still arrive. As a fixture member it outlives the Dispose in TearDown.
        GameEvents::Receive<T>()->Subscribe([this] { order.emplace_back(typeid(T)); }).Release();
    }
    template <class T>
    int Count() const {
        int n = 0;
        for (const auto& t : order)
            n += t == std::type_index(typeid(T));
        return n;
    }
};

// A car with the parts its steps wire: a painted body, a door with a window, a lock and a
// seam, a wheel clamp with its marker and an animator.
struct CarFixture : ::testing::Test {
    // Declared first, so it is destroyed last. The raw pointers below refer to objects living in
    // its scene.
    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene* scene = nullptr;
    Car* car = nullptr;
    Door* door = nullptr;
    CarWindow* window = nullptr;
    DoorLock* lock = nullptr;
    WheelBoot* boot = nullptr;
    engine::MeshRenderer* body = nullptr;
    std::shared_ptr<engine::Material> paint = std::make_shared<engine::Material>("Paint", kWhite);
    Heard heard;

    void SetUp() override {
        // Comes before the car is built and before the Listen calls, since both may use the
        // message streams.
        GameEvents::Init();
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");
        engine::GameObject& root = scene->CreateGameObject("Car");
        car = &root.AddComponent<Car>();
        car->carDetails.CarInfoName = "Pipit";
        car->carColors = {kRed, kGreen, kBlue, kWhite};
        car->animator = &root.AddComponent<engine::Animator>(DoorController());

        engine::GameObject& bodyObject = scene->CreateGameObject("Body", &root.transform());
        body = &bodyObject.AddComponent<engine::MeshRenderer>();
        body->SetSharedMaterial(paint);
        car->carPartRenderers = {body};

        // The seam, window and lock all hang from the hinge, so they swing with the door when it
        // turns.
        engine::GameObject& hinge = scene->CreateGameObject("Hinge", &root.transform());
        engine::GameObject& seam = scene->CreateGameObject("Seam", &hinge.transform());
        door = &seam.AddComponent<Door>();
        door->doorHinge = &hinge.transform();
        door->col = &seam.AddComponent<engine::BoxCollider>();
        engine::GameObject& glass = scene->CreateGameObject("Window", &hinge.transform());
        window = &glass.AddComponent<CarWindow>();
        window->col = &glass.AddComponent<engine::BoxCollider>();
        engine::GameObject& lockObject = scene->CreateGameObject("Lock", &hinge.transform());
        lock = &lockObject.AddComponent<DoorLock>();
        door->window = window;
        door->doorLock = lock;
        car->door = door;

        engine::GameObject& clamp = scene->CreateGameObject("Clamp", &root.transform());
        boot = &clamp.AddComponent<WheelBoot>();
        // The marker is a child of the car, not of the clamp. Hiding the clamp does not hide it,
        // which is why the tests check both.
        boot->markerObj = &scene->CreateGameObject("Marker", &root.transform());
        car->wheelBoot = boot;

        // Only these four types are recorded. A test that compares the whole order says nothing
        // about other messages.
        heard.Listen<GameEvents::CarUnlocked>();
        heard.Listen<GameEvents::ShowMessage>();
        heard.Listen<GameEvents::DoorOpened>();
        heard.Listen<GameEvents::EnableCollectionBadge>();
        Step();
    }
    void TearDown() override { GameEvents::Dispose(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
    }
    engine::RecordingHapticsBackend& haptics() {
        // Casting to a reference throws if the engine runs on another haptics backend, so the test
        // stops there instead of reading a null pointer.
        return dynamic_cast<engine::RecordingHapticsBackend&>(engine.haptics.backend());
    }
    // The step fields are set before the car is initialised, so its wiring can follow them. The
    // mission unlocks colour 1 for a reward of 300. A test may call this more than once on the
    // same car.
    void StartMission(BreakInStepType breakIn, WheelFixStep wheel = WheelFixStep::None) {
        car->breakInStep = breakIn;
        car->wheelFixStep = wheel;
        car->Init(LevelCars{}, 1, 300);
        car->InitializeSteps();
    }
};

}  // namespace

TEST_F(CarFixture, BreakInStepEnablesOnlyItsOwnTarget) {
    struct Case {
        BreakInStepType step;
        bool window;
        bool seam;
    };
    const Case cases[] = {
        {BreakInStepType::breakWindow, true, false},
        {BreakInStepType::SlimJim, false, true},
        {BreakInStepType::SliderHack, false, false},
        {BreakInStepType::None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        // Puts both colliders in the opposite state to the expected one. A call that leaves a
        // collider alone then fails, whichever way it should have gone.
        window->col->SetEnabled(!c.window);
        door->col->SetEnabled(!c.seam);
        car->breakInStep = c.step;
        car->SetDoorOpeningMechanic();
        EXPECT_EQ(window->col->enabled(), c.window);
        EXPECT_EQ(door->col->enabled(), c.seam);
    }
}

TEST_F(CarFixture, BreakInNoneOpensOnlyWhenThePlayerOpensTheCar) {
    StartMission(BreakInStepType::None);
    // The callback is tested for being set. With no break-in step, neither the window nor the lock
    // may have anything attached.
    EXPECT_FALSE(window->WindowBroken);
    EXPECT_FALSE(lock->Unlocked);
    // A hacked door must not open a car whose step is not the slider, so a full second passes
    // without an unlock.
    GameEvents::Publish(GameEvents::DoorHacked{});
    Step(60);
    EXPECT_EQ(heard.Count<GameEvents::CarUnlocked>(), 0);

    car->CarOpened();  // the player, on arrival at the door
    Step(60);
    // Comparing the whole list also proves that each message came once and that no collection
    // badge was announced. The door message comes last because it waits for the animation.
    const std::vector<std::type_index> expected = {typeid(GameEvents::CarUnlocked),
                                                   typeid(GameEvents::ShowMessage),
                                                   typeid(GameEvents::DoorOpened)};
    EXPECT_EQ(heard.order, expected);
    EXPECT_EQ(haptics().Count(engine::HapticKind::Warning), 1);
}

TEST_F(CarFixture, SlimJimUnlockHidesTheLockAndOpensTheCarOnce) {
    StartMission(BreakInStepType::SlimJim);
    ASSERT_TRUE(lock->Unlocked);
    // Calls what the opening step attached to the lock. That attachment is cleared by the first
    // use, which is what keeps the car from being opened twice.
    lock->Unlock();
    EXPECT_FALSE(lock->gameObject().activeSelf());
    EXPECT_FALSE(lock->Unlocked);
    EXPECT_EQ(heard.Count<GameEvents::CarUnlocked>(), 1);
    lock->Unlock();  // detached: a second click opens nothing
    // One second is longer than the 0.5 s wait for the door, so a second opening would show up in
    // the count.
    Step(60);
    EXPECT_EQ(heard.Count<GameEvents::CarUnlocked>(), 1);
    EXPECT_EQ(heard.Count<GameEvents::DoorOpened>(), 1);
}

TEST_F(CarFixture, BrokenWindowAndHackedDoorEachOpenTheCar) {
    StartMission(BreakInStepType::breakWindow);
    ASSERT_TRUE(window->WindowBroken);
    // Invokes the callback directly in place of breaking the glass. It is detached by the time the
    // call returns.
    window->WindowBroken();
    EXPECT_FALSE(window->WindowBroken);
    EXPECT_EQ(heard.Count<GameEvents::CarUnlocked>(), 1);

    car->breakInStep = BreakInStepType::SliderHack;
    car->SetDoorOpeningMechanic();
    GameEvents::Publish(GameEvents::DoorHacked{});
    // The count includes the window's unlock above, so 2 means the hacked door added exactly one.
    EXPECT_EQ(heard.Count<GameEvents::CarUnlocked>(), 2);
}

TEST_F(CarFixture, OpenDoorWaitsTheLengthOfTheStateTheTriggerLeaves) {
    StartMission(BreakInStepType::None);
    car->CarOpened();
    // 0.5 s of the closed state, not the 2 s of the opening it leads to.
    Step(static_cast<int>(kClosedLength / kFrame) - 2);
    // Half a second is 30 frames, and the run above stops at least two short of that. The four
    // frames that follow carry it past 30, while waiting for the opening state would take 120.
    EXPECT_EQ(heard.Count<GameEvents::DoorOpened>(), 0);
    Step(4);
    EXPECT_EQ(heard.Count<GameEvents::DoorOpened>(), 1);
    EXPECT_TRUE(car->animator->GetCurrentAnimatorStateInfo(0).IsName("OpenDoor"));
}

TEST_F(CarFixture, CloseDoorShutsTheHingeAtOnce) {
    door->doorHinge->SetLocalEulerAngles({0, 65, 0});
    car->CloseDoor();
    // Checked before any frame is stepped, so the hinge must be reset by the call itself and not
    // by the closing animation.
    EXPECT_EQ(door->doorHinge->localEulerAngles(), engine::Vector3(0));
    Step();
    EXPECT_TRUE(car->animator->GetCurrentAnimatorStateInfo(0).IsName("CloseDoor"));
}

TEST_F(CarFixture, InitPaintsThePartsOwnMaterialsAndKeepsTheMission) {
    LevelCars mission;
    mission.hideSpeed = 7;
    car->Init(mission, 2, 450);
    // Index 2 in the car's list is blue. The part now shows a material other than the shared one,
    // which stays white.
    EXPECT_EQ(body->sharedMaterial()->color, kBlue);
    EXPECT_EQ(paint->color, kWhite);  // the shared paint other cars use is left alone
    EXPECT_EQ(car->colorToUnlock, 2);
    EXPECT_EQ(car->GetRewardValue(), 450);
    EXPECT_EQ(car->missionData.hideSpeed, 7);
}

TEST_F(CarFixture, CarWithoutPartRenderersIsNeverPainted) {
    engine::LogCapture log(engine.log);
    car->carPartRenderers.clear();
    car->Init(LevelCars{}, 3, 100);
    car->SetCarColor(kGreen);
    car->SelectRandomColor();
    EXPECT_EQ(paint->color, kWhite);
    // Colour 3 is white, like the paint, so the colour alone would not reveal that Init had
    // painted the part. A part without its own material shows that it was left alone.
    EXPECT_FALSE(body->HasOwnMaterial(0));
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 0);
    EXPECT_EQ(log.Count(engine::Log::Level::Warning), 0);
}

TEST_F(CarFixture, UnlockingColorTwoWritesOnlyItsKeyAndListsItInOrder) {
    // Colour 3 is unlocked first and colour 2 afterwards, yet the list below must read blue, then
    // white. Its order follows the car's colours, not the order of unlocking.
    WritePref(engine.prefs(), PrefKeys::CarColorUnlocked("Pipit", 3), 1);
    car->Init(LevelCars{}, 2, 100);
    car->UnlockCarColor();
    // The key is the car's name followed by the colour's index.
    EXPECT_EQ(engine.prefs().GetInt("Pipit2", 0), 1);
    for (const char* other : {"Pipit0", "Pipit1"})
        EXPECT_FALSE(engine.prefs().HasKey(other)) << other;
    EXPECT_EQ(engine.prefs().GetInt("Pipit3", 0), 1);
    EXPECT_EQ(heard.Count<GameEvents::EnableCollectionBadge>(), 1);

    car->CheckUnlockedColors();
    EXPECT_EQ(car->GetUnlockedColors(), (std::vector<engine::Color>{kBlue, kWhite}));
    EXPECT_EQ(car->GetLockedColors(), (std::vector<engine::Color>{kRed, kGreen}));
    car->CheckUnlockedColors();  // lists are rebuilt, not appended to
    EXPECT_EQ(car->GetUnlockedColors().size(), 2u);
}

TEST_F(CarFixture, UnlockAllAndUnlockColorWriteOnes) {
    // No Init has run here, and the key written is the one for colour 0.
    car->UnlockColor();
    EXPECT_EQ(engine.prefs().GetInt("Pipit0", 0), 1);
    EXPECT_FALSE(engine.prefs().HasKey("Pipit1"));
    car->UnlockAllColors();
    car->CheckUnlockedColors();
    EXPECT_EQ(car->GetUnlockedColors(), car->carColors);
    EXPECT_TRUE(car->GetLockedColors().empty());
}

TEST_F(CarFixture, PurrLastsTwiceTheCountedTimeWithALightPulseEveryOtherFrame) {
    haptics().Clear();
    car->CarPurr();
    // Four seconds, a second more than the purr should last, so pulses that failed to stop would
    // break the count and the end time below.
    Step(240);
    const auto& played = haptics().played();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front().kind, engine::HapticKind::HeavyImpact);
    std::vector<std::int64_t> lights;
    for (const auto& p : played) {
        if (p.kind == engine::HapticKind::LightImpact)
            lights.push_back(p.frame);
    }
    // 1.5 s counted a frame in two: about 90 pulses over about 3 s.
    ASSERT_GE(lights.size(), 89u);
    ASSERT_LE(lights.size(), 91u);
    EXPECT_LE(lights.front() - played.front().frame, 3);  // started between two frames here
    // The exact gap of two frames matters as well as the total, since 90 pulses could also come in
    // uneven bursts.
    for (std::size_t i = 1; i < lights.size(); ++i)
        EXPECT_EQ(lights[i] - lights[i - 1], 2) << i;
    EXPECT_NEAR(static_cast<float>(lights.back() - played.front().frame) * kFrame, 3.0f, 0.1f);
}

TEST_F(CarFixture, WheelClampShowsOnlyForAClampedWheelAndReportsItsBreak) {
    StartMission(BreakInStepType::None, WheelFixStep::None);
    EXPECT_FALSE(boot->gameObject().activeSelf());
    EXPECT_FALSE(boot->markerObj->activeSelf());
    EXPECT_FALSE(boot->BootBroken);

    // Starting again on the same car shows that the first start hid the clamp and marker without
    // putting them out of use.
    StartMission(BreakInStepType::None, WheelFixStep::WheelBoot);
    EXPECT_TRUE(boot->gameObject().activeSelf());
    EXPECT_TRUE(boot->markerObj->activeSelf());
    boot->BreakBoot();
    // Neither start sends a message, so the single one comes from breaking the clamp.
    EXPECT_EQ(heard.Count<GameEvents::ShowMessage>(), 1);
    EXPECT_FALSE(boot->BootBroken);
}

TEST_F(CarFixture, ReachingTheIgnitionTurnsTheSeatBoxColliderOffForTheCarsLife) {
    // Created outside the car's hierarchy, so it survives the car's destruction and can still be
    // checked afterwards.
    auto& boxCollider = scene->CreateGameObject("Box").AddComponent<engine::BoxCollider>();
    car->puzzleBoxCollider = &boxCollider;
    StartMission(BreakInStepType::None);
    GameEvents::Publish(GameEvents::ReachedIgnition{});
    EXPECT_FALSE(boxCollider.enabled());

    boxCollider.SetEnabled(true);
    // The car goes at once, without a frame being stepped, and its pointer must not be used from
    // here on. The collider is switched on again first, so if it stays on after the next message,
    // the car's subscription ended with it.
    engine.scenes.DestroyImmediate(car->gameObject());
    GameEvents::Publish(GameEvents::ReachedIgnition{});
    EXPECT_TRUE(boxCollider.enabled());
}
