/*
 * Drives a PlayerController through missions, moves, looks and touches, and checks where the
 * player ends up, how long it takes and which messages go out. SetUp builds the rig, a hand with
 * its tools and a car, and subscribes recorders to GameEvents. A test then starts something, steps
 * the engine at 60 frames a second and reads the recorders or the transforms. Game time passes
 * only in those steps, so a duration is a frame count times kFrame, and a result read without a
 * step in between must come from the call itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/OneScene.h"
#include "engine/base/Math.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Equipment.h"
#include "game/core/GameEvents.h"
#include "game/heist/Car.h"
#include "game/heist/ColliderHider.h"
#include "game/heist/Door.h"
#include "game/heist/HeadBob.h"
#include "game/heist/PlayerController.h"
#include "game/heist/ToolsHolder.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/puzzles/DoorLock.h"
#include "game/puzzles/SlimJim.h"

using namespace game;
using engine::Vector3;

namespace {

// Half a second is 30 of these frames, 1.75 s is 105.
constexpr float kFrame = 1.0f / 60;
constexpr int kScreenW = 1080;
constexpr int kScreenH = 1920;

// The player on its rig, a hand with every tool type, and a car with its work positions.
class PlayerControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    engine::ScriptedTouches touches;
    engine::Scene* scene = nullptr;
    PlayerController* player = nullptr;
    engine::Camera* camera = nullptr;
    ToolsHolder* hand = nullptr;
    Car* car = nullptr;
    PuzzleBox* box = nullptr;
    std::vector<int> order;  // arrivals and phase messages as they came, see Note
    // Empty until a GameOver message comes, so a mission still running can be told from a lost
    // one.
    std::optional<bool> gameOver;
    // Kept beside the result because a second GameOver with the same result would not show in
    // gameOver.
    int gameOvers = 0;
    // Filled by each LidRemoved message, whether the player or the test published it.
    std::vector<OpenLidStepType> lidsRemoved;
    std::vector<engine::GameObject*> pressed;

    // Unscoped, so the values convert to the ints that order holds.
    enum Note { kReachedDoor, kReachedBoxLid, kReachedCableBox, kReachedIgnition };

    void SetUp() override {
        // Has to come before the subscriptions below and those the player makes in its Start.
        GameEvents::Init();
        engine.input.SetScreenSize(kScreenW, kScreenH);
        engine.SetScript(&touches);
        scene = &testutil::LoadEmptyScene(engine, 0, "Test");

        auto& rig = scene->CreateGameObject("Player");
        player = &rig.AddComponent<PlayerController>();
        player->travelTime = 1;
        auto& holder = scene->CreateGameObject("CamHolder", &rig.transform());
        player->camHolder = &holder.transform();
        auto& cam = scene->CreateGameObject("Main Camera", &holder.transform());
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<engine::Camera>();
        player->headBob = &cam.AddComponent<HeadBob>();
        // A child of the camera like the hand, so the landing pose moves with the view.
        player->landingPosOutsideCar = Pose("Landing", {0, -0.1f, 0.4f}, &cam.transform());

        auto& handObject = scene->CreateGameObject("Hand", &cam.transform());
        hand = &handObject.AddComponent<ToolsHolder>();
        // Makes one tool for each value from 0 up to Blowtorch; a type placed after Blowtorch in
        // the enum would get no entry here. The slim jim needs its own component because a test
        // below casts the entry to SlimJim.
        for (int t = 0; t <= static_cast<int>(ToolType::Blowtorch); ++t) {
            auto& tool = scene->CreateGameObject("Tool", &handObject.transform());
            const auto type = static_cast<ToolType>(t);
            Equipment& equipment = type == ToolType::SlimJim ? tool.AddComponent<SlimJim>()
                                                             : tool.AddComponent<Equipment>();
            equipment.type = type;
            hand->equipments.push_back(&equipment);
        }
        player->toolsHolder = hand;

        auto& carObject = scene->CreateGameObject("Car");
        car = &carObject.AddComponent<Car>();
        // The five poses all differ, so a stop at one of them cannot satisfy a FramesToReach on
        // another.
        car->carPositions.outsideDoor = Pose("OutsideDoor", {1, 0, 3});
        car->carPositions.underDriverSide = Pose("UnderDriverSide", {1, -0.5f, 3});
        car->carPositions.wedgingPosition = Pose("Wedging", {1, -0.4f, 3});
        car->carPositions.closerToBox = Pose("CloserToBox", {1, -0.6f, 3.5f});
        car->carPositions.wheelFix = Pose("WheelFix", {2, 0, 2});
        auto& boxObject = scene->CreateGameObject("SeatBox");
        box = &boxObject.AddComponent<PuzzleBox>();

        Listen<GameEvents::ReachedDoor>(kReachedDoor);
        Listen<GameEvents::ReachedBoxLid>(kReachedBoxLid);
        Listen<GameEvents::ReachedCableBox>(kReachedCableBox);
        Listen<GameEvents::ReachedIgnition>(kReachedIgnition);
        GameEvents::Receive<GameEvents::GameOver>()
            ->Subscribe([this](const auto& m) {
                gameOver = m.win;
                ++gameOvers;
            })
            .Release();
        GameEvents::Receive<GameEvents::LidRemoved>()
            ->Subscribe([this](const auto& m) { lidsRemoved.push_back(m.lidType); })
            .Release();
        GameEvents::Receive<GameEvents::InteractablePressed>()
            ->Subscribe([this](const auto& m) { pressed.push_back(m.objPressed.get()); })
            .Release();
        Frames(1);  // the player's Start: subscriptions and the empty hand
    }
    // gtest calls this before the fixture's members are destroyed, so the events are shut down
    // while the engine and the vectors that the handlers write to still exist.
    void TearDown() override { GameEvents::Dispose(); }

    // Records a message by its kind alone: the handler ignores the content and appends the note,
    // so order keeps one sequence across different message types.
    template <class T>
    void Listen(Note note) {
        GameEvents::Receive<T>()->Subscribe([this, note] { order.push_back(note); }).Release();
    }
    // Sets the local position, which is also the world position when there is no parent.
    engine::Transform* Pose(const char* name, Vector3 pos, engine::Transform* parent = nullptr) {
        auto& go = scene->CreateGameObject(name, parent);
        go.transform().SetLocalPosition(pos);
        return &go.transform();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
    // Steps one frame before each look and compares the newest note alone, so a note followed by
    // another within the same frame is missed. Returns -1 after maxFrames, 10 seconds by default;
    // callers ask for more than 0 or compare with a time that -1 cannot meet.
    int FramesUntil(Note note, int maxFrames = 600) {
        for (int i = 1; i <= maxFrames; ++i) {
            Frames(1);
            if (!order.empty() && order.back() == note)
                return i;
        }
        return -1;
    }
    // Frames until the player stands on `dest`.
    int FramesToReach(const engine::Transform& dest, int maxFrames = 600) {
        // Counts from 1, because the position is compared after a step. A timeout gives -1, which
        // as a time is -1/60 s and fails the checks against 0.5 or 1.75 s.
        for (int i = 1; i <= maxFrames; ++i) {
            Frames(1);
            if (engine::math::Equals(player->transform().position(), dest.position()))
                return i;
        }
        return -1;
    }
    // Number of the next frame to be stepped: a touch scripted for it is there in the first Frames
    // call that follows.
    int frame() const { return static_cast<int>(engine.time.frameCount()) + 1; }
    // 40 frames are about 0.67 s, longer than the hand's half-second swing, so the tool is at rest
    // on return. Call it with no finger down, since a finger stops the swing of a carried tool.
    void Hold(ToolType tool) {
        hand->SetActiveTool(tool, player->landingPosOutsideCar);
        Frames(40);
    }
    // A wall across the view, its near face at z = 4.5.
    engine::GameObject& Wall(const char* tag = "Untagged") {
        auto& wall = scene->CreateGameObject("Wall");
        wall.SetTag(tag);
        wall.transform().SetPosition({0, 0, 5});
        wall.AddComponent<engine::BoxCollider>().size = {20, 20, 1};
        return wall;
    }
    engine::Vector2 Centre() const { return {kScreenW / 2.0f, kScreenH / 2.0f}; }
};

}  // namespace

TEST_F(PlayerControllerTest, AMissionWithEveryStepNoneIsWonAsSoonAsTheDoorOpens) {
    player->MissionStart(car, LevelCars{});
    // 200 frames are 3.3 s, which gives a later arrival or a second GameOver time to be recorded
    // too.
    Frames(200);
    ASSERT_TRUE(gameOver.has_value());
    EXPECT_TRUE(*gameOver);
    EXPECT_EQ(gameOvers, 1);
    // The door is the one stop: the lid, cable box and ignition messages must all stay out.
    EXPECT_EQ(order, std::vector<int>{kReachedDoor});
    EXPECT_TRUE(lidsRemoved.empty());
    EXPECT_FALSE(hand->gameObject().activeSelf());  // the hand goes when the mission ends
}

TEST_F(PlayerControllerTest, TheWalkToTheDoorHandsTheSlimJimTheLockBeforeItStarts) {
    auto& doorObject = scene->CreateGameObject("Door", &car->transform());
    Door& door = doorObject.AddComponent<Door>();
    door.doorLock =
        &scene->CreateGameObject("Lock", &doorObject.transform()).AddComponent<DoorLock>();
    car->door = &door;
    // The cast works because SetUp gave this type a SlimJim component. Its lock pointer is checked
    // to be null first, so the value found at the end comes from MissionStart.
    auto* slimJim = dynamic_cast<SlimJim*>(hand->GetTool(ToolType::SlimJim));
    ASSERT_NE(slimJim, nullptr);
    ASSERT_FALSE(slimJim->doorLockPos);
    player->MissionStart(car, LevelCars{});
    // Read without stepping a frame, which shows that the lock is handed over inside the
    // MissionStart call.
    EXPECT_EQ(slimJim->doorLockPos.get(), &door.doorLock->transform());
}

TEST_F(PlayerControllerTest, LidNoneWithBoxStepsRemovesTheLidItselfAndWalksInSlowly) {
    // Without a step in the box the mission would be won at the door, as in the first test, and
    // there would be no walk to the box.
    box->steps.push_back(HighjackStep{});
    // The box's parts answer only once the player is at them; the door's stop then.
    auto& part = box->gameObject().AddComponent<engine::BoxCollider>();
    auto& boxColliders = box->gameObject().AddComponent<ColliderHider>();
    boxColliders.colliders = {&part};
    // Starts with the part switched off, so finding it enabled at the end proves that the arrival
    // turned it on.
    boxColliders.ShowColliders(false);
    car->puzzleBoxCollider = &part;
    auto& doorObject = scene->CreateGameObject("Door", &car->transform());
    car->door = &doorObject.AddComponent<Door>();
    auto& handle = doorObject.AddComponent<engine::BoxCollider>();
    doorObject.AddComponent<ColliderHider>().colliders = {&handle};
    player->MissionStart(car, LevelCars{});
    ASSERT_GT(FramesUntil(kReachedDoor), 0);
    // The lid message may come with the arrival or a few frames later. Stopping right at it lets
    // the walk below be timed from its beginning.
    for (int i = 0; i < 10 && lidsRemoved.empty(); ++i)
        Frames(1);
    ASSERT_EQ(lidsRemoved, std::vector<OpenLidStepType>{OpenLidStepType::None});
    // 105 frames expected; the two frames of slack take up the offset between the lid message and
    // the first step of the walk.
    EXPECT_NEAR(FramesToReach(*car->carPositions.closerToBox) * kFrame, 1.75f, 2 * kFrame);
    EXPECT_GT(FramesUntil(kReachedCableBox), 0);
    EXPECT_TRUE(part.enabled());
    EXPECT_FALSE(handle.enabled());
    // A lid of kind None is not worked on, so no arrival at it is reported. The box step is still
    // open, so the game is not over either.
    EXPECT_EQ(std::count(order.begin(), order.end(), kReachedBoxLid), 0);
    EXPECT_FALSE(gameOver.has_value());
}

// A lid kind and the time the move to the box takes once that lid is off.
struct CloserCase {
    OpenLidStepType lid;
    float seconds;
};

class PlayerControllerCloserToBox : public PlayerControllerTest,
                                    public ::testing::WithParamInterface<CloserCase> {};

TEST_P(PlayerControllerCloserToBox, TakesTheLidKindsTime) {
    // Sets the target car by hand and publishes LidRemoved directly, without a mission. The player
    // starts from the origin here and not from the car door, yet the None case expects the same
    // 1.75 s as the mission test: the time belongs to the lid kind, not to the distance.
    car->openLidStep = GetParam().lid;
    player->targetCar = car;
    GameEvents::Publish(GameEvents::LidRemoved{GetParam().lid});
    EXPECT_NEAR(FramesToReach(*car->carPositions.closerToBox) * kFrame, GetParam().seconds,
                2 * kFrame);
    // The arrival waits for the camera to settle, an eighth of the move's time.
    EXPECT_NEAR(FramesUntil(kReachedCableBox) * kFrame, GetParam().seconds / 8, 2 * kFrame);
}

// The wait after the move follows from the seconds: 1.75 / 8 is about 0.22 s or 13 frames, 0.5 / 8
// about 0.06 s or 4 frames.
INSTANTIATE_TEST_SUITE_P(Lids, PlayerControllerCloserToBox,
                         ::testing::Values(CloserCase{OpenLidStepType::None, 1.75f},
                                           CloserCase{OpenLidStepType::Screws, 0.5f},
                                           CloserCase{OpenLidStepType::WedgeOpen, 0.5f}));

// A tool in hand, and whether a tap then reports the object under the finger.
struct TapCase {
    ToolType tool;
    bool publishes;
};

class PlayerControllerTap : public PlayerControllerTest,
                            public ::testing::WithParamInterface<TapCase> {};

TEST_P(PlayerControllerTap, OnAnInteractablePublishesOnlyWithAnEmptyHandOrTape) {
    engine::GameObject& wall = Wall("Interactable");
    Hold(GetParam().tool);
    // Scripted after Hold has run its 40 frames, so the tap meets a hand at rest with the tool
    // already shown.
    touches.Tap(frame(), Centre());
    Frames(3);
    // Comparing the whole list also rules out a second report of the same tap.
    if (GetParam().publishes)
        EXPECT_EQ(pressed, std::vector<engine::GameObject*>{&wall});
    else
        EXPECT_TRUE(pressed.empty());
}

INSTANTIATE_TEST_SUITE_P(Tools, PlayerControllerTap,
                         ::testing::Values(TapCase{ToolType::None, true},
                                           TapCase{ToolType::Tape, true},
                                           TapCase{ToolType::Hammer, false},
                                           TapCase{ToolType::HackingTool, false}));

TEST_F(PlayerControllerTest, ATapOnAnUntaggedColliderPublishesNothing) {
    // No tool is chosen, so the hand is still empty as after SetUp. An empty hand does report an
    // Interactable, which leaves the missing tag as the reason for silence.
    Wall();
    touches.Tap(frame(), Centre());
    Frames(3);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(PlayerControllerTest, TheHeldToolShowsAnEighthOfTheScreenAboveTheFinger) {
    Wall();
    Hold(ToolType::Hammer);
    // An eighth below the centre aims through the centre: straight ahead onto the wall.
    touches.Hold(frame(), Centre() - engine::Vector2(0, kScreenH / 8.0f), 10);
    Frames(3);
    // The finger is at y = 960 - 240 = 720, and 1920 / 8 = 240 above it is 960, the centre. From
    // the camera at the origin that ray runs along z and meets the wall's near face at 4.5.
    EXPECT_TRUE(engine::math::Equals(hand->transform().position(), {0, 0, 4.5f}));
}

TEST_F(PlayerControllerTest, OverNothingTheHandGlidesBackAlongTheRayOnlyWhenTheToolCanLerpBack) {
    for (bool canLerpBack : {true, false}) {
        // Both passes share one scene. Hold swings the hand back to its landing pose, so the
        // second pass does not begin where the first one ended.
        Hold(ToolType::Hammer);
        Equipment& hammer = *hand->GetTool(ToolType::Hammer);
        hammer.canLerpBack = canLerpBack;
        hammer.distanceFromCam = 0.5f;
        const Vector3 before = hand->transform().position();
        touches.Hold(frame(), Centre() - engine::Vector2(0, kScreenH / 8.0f), 120);
        // The touch lasts 120 frames, so the finger is still down when the hand is read.
        Frames(100);
        const engine::Ray ray = camera->ScreenPointToRay(Centre());
        // There is no wall, so the goal is the point distanceFromCam = 0.5 along the ray. The hand
        // sets out from the landing pose (0, -0.1, 0.4), far enough away to tell gliding from
        // staying.
        const Vector3 target = ray.GetPoint(0.5f);
        const Vector3 now = hand->transform().position();
        if (canLerpBack)
            EXPECT_LT(engine::math::Distance(now, target), 1e-3f);
        else
            EXPECT_TRUE(engine::math::Equals(now, before));
        // 130 frames have now passed against the touch's 120, so the finger is up. One still down
        // would stop the swing in the next pass.
        Frames(30);
    }
}

TEST_F(PlayerControllerTest, LookDownTakesHalfASecondAndLookUpWithoutTimeJumps) {
    player->LookDown();
    // Half of the 30 frames: the pitch should be well between 0 and 25 degrees, and the wide
    // bounds leave room for easing.
    Frames(15);
    EXPECT_GT(player->camHolder->localEulerAngles().x, 5);
    EXPECT_LT(player->camHolder->localEulerAngles().x, 20);
    // 31 frames in all, one more than the look needs.
    Frames(16);
    EXPECT_NEAR(player->camHolder->localEulerAngles().x, 25, 1e-3f);
    player->LookUp(5, 0);
    // No frame is stepped after LookUp, so with time 0 the pitch has to be written inside the
    // call.
    EXPECT_NEAR(player->camHolder->localEulerAngles().x, 5, 1e-3f);
}

// A look asked for while another is under way takes the pivot over from where it stands: the
// pitch goes smoothly to the newer look's angle and stays there. (Left running, the older look
// would go on writing the pivot: a look down asked during the mission's one-second look up
// would end on the look up's pitch, and a look up without time would be undone.)
struct LookCase {
    // Used as the suffix of the test's name, so gtest needs it unique and made of letters, digits
    // and underscores.
    const char* name;
    float firstUp;  // < 0: the first look is LookDown, else LookUp to it over firstTime
    float firstTime;
    int framesBetween;
    float secondUp;  // < 0: the second is LookDown
    float secondTime;
    // Pitch in degrees once both looks are over.
    float ends;
};

class PlayerControllerLooks : public PlayerControllerTest,
                              public ::testing::WithParamInterface<LookCase> {};

TEST_P(PlayerControllerLooks, TheLastLookAskedForDecidesWhereThePitchEnds) {
    const LookCase c = GetParam();
    auto look = [this](float up, float time) {
        if (up < 0)
            player->LookDown();
        else
            player->LookUp(up, time);
    };
    // Maps angles above 180 to negative ones, so 359 reads as -1. Otherwise a small step across
    // zero would look like almost a full turn and break the limit per frame.
    auto pitch = [this] {
        const float x = player->camHolder->localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    };
    // 10 degrees differs from each end angle in the table, so a look that did nothing would fail.
    player->LookUp(10, 0);
    look(c.firstUp, c.firstTime);
    float was = pitch();
    for (int i = 0; i < c.framesBetween; ++i) {
        Frames(1);
        was = pitch();
    }
    look(c.secondUp, c.secondTime);
    // A LookUp without time moves the pitch within the call. That jump is checked here and was is
    // set again, which keeps it out of the 2-degree limit below. LookDown cases carry time 0 as
    // well but take half a second, hence the test on secondUp.
    const bool jumps = c.secondUp >= 0 && c.secondTime <= 0;
    if (jumps) {
        EXPECT_NEAR(pitch(), c.ends, 1e-3f);
        was = pitch();
    }
    // 90 frames are 1.5 s, longer than any look in the table, so an older look still writing would
    // show as a jump or as a wrong final pitch. Even a sweep from 0 to 25 degrees in 30 frames
    // averages less than one degree a frame.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        EXPECT_LT(std::fabs(pitch() - was), 2) << "frame " << i;
        was = pitch();
    }
    EXPECT_NEAR(pitch(), c.ends, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Overlaps, PlayerControllerLooks,
    ::testing::Values(LookCase{"DownDuringTheMissionsLookUp", 5, 1, 6, -1, 0, 25},
                      LookCase{"UpToTheGarageDuringTheLookDown", -1, 0, 12, 0, 0.5f, 0},
                      LookCase{"DownHalfWayThroughTheGaragesLookUp", 0, 0.5f, 15, -1, 0, 25},
                      LookCase{"AnUpWithoutTimeDuringTheLookDown", -1, 0, 6, 5, 0, 5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayerControllerTest, MovePlayerReachesTargetAndFieldOfViewTogetherAndReplacesTheLastMove) {
    engine::Transform* first = Pose("First", {0, 0, -10});
    engine::Transform* second = Pose("Second", {4, 1, 2});
    second->SetLocalEulerAngles({10, 90, 0});
    player->MovePlayer(*first, true, 85, 1);
    // Breaks in a third of the way through the first move's one second.
    Frames(20);
    player->MovePlayer(*second, true, 40, 0.5f);
    // Replacing a move must leave the bob on for the new one.
    EXPECT_TRUE(player->headBob->bobbing);
    EXPECT_NEAR(FramesToReach(*second) * kFrame, 0.5f, 2 * kFrame);
    // The position may match within tolerance just before the move ends; one more frame lets
    // rotation, field of view and bob finish.
    Frames(1);
    EXPECT_TRUE(engine::math::Equals(player->transform().rotation(), second->rotation()));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    EXPECT_FALSE(player->headBob->bobbing);
    Frames(30);  // the first move is gone: nothing pulls the player back towards it
    // Over 80 frames have passed since the first move began, more than the 60 it would have
    // lasted.
    EXPECT_TRUE(engine::math::Equals(player->transform().position(), second->position()));
    // The bob must leave no offset on the camera.
    EXPECT_TRUE(engine::math::Equals(camera->transform().localPosition(), Vector3(0)));
}

TEST_F(PlayerControllerTest, SetPlayerTransformCopiesThePoseAndOpensTheFarPlane) {
    engine::Transform* pose = Pose("Start", {3, 1.7f, -2});
    pose->SetLocalEulerAngles({0, 45, 0});
    // Works at once: pose and far plane are read back without stepping a frame.
    player->SetPlayerTransform(*pose);
    EXPECT_TRUE(engine::math::Equals(player->transform().position(), pose->position()));
    EXPECT_TRUE(engine::math::Equals(player->transform().rotation(), pose->rotation()));
    EXPECT_FLOAT_EQ(camera->farClipPlane, 70);
}
