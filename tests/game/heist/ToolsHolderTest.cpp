/*
 * Checks which tool the hand shows and how it swings up to the landing pose after a switch. SetUp
 * puts the hand and the landing pose under the same camera and gives the holder five tools. A test
 * calls SetActiveTool, may script a held finger, steps frames and reads the hand's local position.
 * No PlayerController is in the scene, so nothing else steers the hand. A swing takes 30 frames,
 * so the frame counts tell whether it is under way or over, and a finger from one swing must be up
 * before the next starts.
 */
#include <gtest/gtest.h>

#include "common/FramePin.h"
#include "common/OneScene.h"
#include "engine/base/LogCapture.h"
#include "engine/base/Math.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Equipment.h"
#include "game/heist/ToolsHolder.h"

using namespace game;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60;
// Relative to the camera. The three components differ and none is zero, so a mixed-up or skipped
// axis would show.
const Vector3 kLanding{0.1f, -0.2f, 0.5f};

class ToolsHolderTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    engine::ScriptedTouches touches;
    engine::Scene* scene = nullptr;
    engine::Camera* camera = nullptr;
    ToolsHolder* holder = nullptr;
    engine::Transform* landing = nullptr;

    void SetUp() override {
        engine.input.SetScreenSize(1080, 1920);
        engine.SetScript(&touches);
        scene = &testutil::LoadEmptyScene(engine, 0, "Test");
        auto& cam = scene->CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<engine::Camera>();
        auto& hand = scene->CreateGameObject("Hand", &cam.transform());
        holder = &hand.AddComponent<ToolsHolder>();
        // Blowtorch is left out, which gives the tests a type without an entry.
        for (ToolType type : {ToolType::None, ToolType::Hammer, ToolType::SlimJim,
                              ToolType::HackingTool, ToolType::Tape}) {
            auto& tool = scene->CreateGameObject("Tool", &hand.transform());
            auto& equipment = tool.AddComponent<Equipment>();
            equipment.type = type;
            holder->equipments.push_back(&equipment);
        }
        // Has the same parent as the hand, so the hand's local position can be compared with
        // kLanding directly.
        landing = &scene->CreateGameObject("Landing", &cam.transform()).transform();
        landing->SetLocalPosition(kLanding);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
    // For types added in SetUp; GetTool gives null for others, and this does not check for it.
    bool Shown(ToolType type) const { return holder->GetTool(type)->gameObject().activeSelf(); }
    Vector3 HandPos() const { return holder->transform().localPosition(); }
    // The frame the next Step runs, for scripting touches that start with it.
    int frame() const { return static_cast<int>(engine.time.frameCount()) + 1; }
};

}  // namespace

TEST_F(ToolsHolderTest, ShowsOnlyTheRequestedToolAndGetToolFindsEntriesByType) {
    holder->SetActiveTool(ToolType::Hammer, landing);
    EXPECT_TRUE(Shown(ToolType::Hammer));
    EXPECT_FALSE(Shown(ToolType::None));
    EXPECT_FALSE(Shown(ToolType::SlimJim));
    EXPECT_EQ(holder->activeTool.get(), holder->GetTool(ToolType::Hammer));
    // A type without an entry gives null and not some other tool.
    EXPECT_EQ(holder->GetTool(ToolType::Blowtorch), nullptr);
}

TEST_F(ToolsHolderTest, HalfASecondOfSwingRestsExactlyAtTheLandingPose) {
    holder->SetActiveTool(ToolType::Hammer, landing);
    // The first step is taken at once, from three camera-ups below the view.
    const float first = engine::math::SmoothStep(0, 1, engine::math::SmoothStep(0, 1, 2 * kFrame));
    EXPECT_TRUE(engine::math::Equals(
        HandPos(), engine::math::Lerp(-3.0f * camera->transform().up(), kLanding, first)));
    // Half of the swing. Easing is symmetric, so the hand is midway, near (0.05, -1.6, 0.25).
    Frames(15);
    EXPECT_FALSE(engine::math::Equals(HandPos(), kLanding));
    Frames(15);
    // Compared exactly and not within a tolerance: the last step has to put the hand on the pose
    // itself, not just near it.
    EXPECT_EQ(HandPos().x, kLanding.x);
    EXPECT_EQ(HandPos().y, kLanding.y);
    EXPECT_EQ(HandPos().z, kLanding.z);
}

TEST_F(ToolsHolderTest, SwitchingToTheToolInHandSwingsItInAgainFromBelow) {
    holder->SetActiveTool(ToolType::Hammer, landing);
    Frames(40);
    ASSERT_TRUE(engine::math::Equals(HandPos(), kLanding));
    holder->SetActiveTool(ToolType::Hammer, landing);
    EXPECT_TRUE(Shown(ToolType::Hammer));
    // Read before any frame is stepped, so the jump back down happens inside the call even though
    // the tool is the same.
    EXPECT_LT(HandPos().y, -2.5f);  // back down below the view
    Frames(40);
    EXPECT_TRUE(engine::math::Equals(HandPos(), kLanding));
}

TEST_F(ToolsHolderTest, AFingerHeldAtTheSwitchShowsTheNewToolWhereTheHandIs) {
    // A place that is neither the landing pose nor below the view, so both a swing and a jump
    // would be noticed.
    holder->transform().SetLocalPosition({0.3f, 0.1f, 0.6f});
    touches.Hold(frame(), {540, 960}, 60);
    // Lets the engine see the finger before the switch; without this frame the touch would begin
    // after SetActiveTool.
    Frames(1);
    holder->SetActiveTool(ToolType::SlimJim, landing);
    Frames(10);
    EXPECT_TRUE(Shown(ToolType::SlimJim));
    // Ten frames into a swing the hand would still be far below the view, near y = -2.5.
    EXPECT_TRUE(engine::math::Equals(HandPos(), {0.3f, 0.1f, 0.6f}));
}

TEST_F(ToolsHolderTest, AFingerDuringTheSwingStopsItWhereItIs) {
    holder->SetActiveTool(ToolType::Hammer, landing);
    Frames(5);
    touches.Hold(frame(), {540, 960}, 60);
    // The finger comes down in this frame, the sixth of the swing, and the hand is stopped before
    // it is read.
    Frames(1);
    const Vector3 stopped = HandPos();
    // Would be enough to finish the swing, while the finger, held for 60 frames, stays down
    // throughout.
    Frames(30);
    EXPECT_TRUE(engine::math::Equals(HandPos(), stopped));
    EXPECT_FALSE(engine::math::Equals(stopped, kLanding));
}

TEST_F(ToolsHolderTest, OverlappingSwitchesEndOnTheLastToolAsked) {
    holder->SetActiveTool(ToolType::Hammer, landing);
    Frames(3);
    holder->SetActiveTool(ToolType::SlimJim, landing);
    // Counted from the second switch, so the newer swing has time to end. A first swing still
    // running could bring the hammer back or pull the hand off the pose.
    Frames(40);
    EXPECT_EQ(holder->activeTool.get(), holder->GetTool(ToolType::SlimJim));
    EXPECT_FALSE(Shown(ToolType::Hammer));
    EXPECT_TRUE(engine::math::Equals(HandPos(), kLanding));
}

TEST_F(ToolsHolderTest, ATypeWithoutAnEntryIsAContentError) {
    // Has to exist before the call, so that the message is captured.
    engine::LogCapture logs{engine.log};
    holder->SetActiveTool(ToolType::Blowtorch, landing);
    // The message carries the number of the enum value, here that of Blowtorch.
    EXPECT_TRUE(logs.Contains("no tool of type 7"));
    EXPECT_EQ(holder->activeTool.get(), nullptr);
}

// The finger never carries the phone, the tape or the empty hand (it works the phone's screens
// or taps), so a finger held before or during their swing must not leave them part-way for good.
TEST_F(ToolsHolderTest, AToolTheFingerDoesNotCarryLandsOnItsPoseWhateverTheFinger) {
    for (const ToolType type : {ToolType::HackingTool, ToolType::Tape, ToolType::None}) {
        // When the finger comes down: -1 is one frame before the switch, 0 the first frame after
        // it, 5 the sixth frame, in mid-swing.
        for (const int heldAfter : {-1, 0, 5}) {
            SCOPED_TRACE(::testing::Message() << "tool " << static_cast<int>(type)
                                              << ", finger down after frame " << heldAfter);
            // Moves the hand off the landing pose that the previous pass left it on; otherwise a
            // switch that did not move it would pass.
            holder->transform().SetLocalPosition({0.3f, 0.1f, 0.6f});
            if (heldAfter < 0) {
                touches.Hold(frame(), {540, 960}, 60);
                Frames(1);
            }
            holder->SetActiveTool(type, landing);
            if (heldAfter >= 0) {
                Frames(heldAfter);
                touches.Hold(frame(), {540, 960}, 60);
            }
            // Covers the 30 frames of a swing even when the finger was down from the start, and
            // the finger is still down at the end.
            Frames(32);
            EXPECT_TRUE(Shown(type));
            EXPECT_EQ(HandPos(), kLanding);
            // At least 72 frames have passed since the touch began, against the 60 it lasts, so
            // the next pass starts without a finger.
            Frames(40);  // the finger lifts
        }
    }
}

// The swing frame by frame, as it moved when it was pinned: eased twice, the step at the swing
// time snapped onto the pose; a finger held from the sixth frame stops it where it is.
TEST_F(ToolsHolderTest, TheSwingMovesAsPinned) {
    // Returns 35 rows: the position right after SetActiveTool, then one after each of 34 frames.
    // The finger is scripted for the sixth frame, since frame() is already the first one to come.
    const auto swing = [&](bool finger) {
        holder->SetActiveTool(ToolType::Hammer, landing);
        if (finger)
            touches.Hold(frame() + 5, {540, 960}, 60);
        testutil::FrameRows rows{{HandPos().x, HandPos().y, HandPos().z}};
        for (int i = 0; i < 34; ++i) {
            Frames(1);
            rows.push_back({HandPos().x, HandPos().y, HandPos().z});
        }
        // By now 104 frames have passed. A finger down from the sixth frame for 60 frames is up
        // again, and the hand is free for another swing.
        Frames(70);
        return rows;
    };
    testutil::FrameRows rows = swing(false);
    // Rows 0 and 1 are equal: the step taken in the call and the first frame both stand at 1/30 of
    // the way. From there row n is at n/30: row 15 is the midpoint (0.05, -1.6, 0.25), and row 30
    // is the landing pose, on which the last four rows stay.
    testutil::ExpectFrames(rows, {
                                     {3.17990748e-06f, -2.99991107f, 1.58995372e-05f},
                                     {3.17990748e-06f, -2.99991107f, 1.58995372e-05f},
                                     {4.82843243e-05f, -2.99864793f, 0.000241421614f},
                                     {0.000230809659f, -2.99353743f, 0.00115404825f},
                                     {0.000685424486f, -2.98080802f, 0.00342712249f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00301982719f, -2.91544485f, 0.0150991362f},
                                     {0.00518229976f, -2.85489559f, 0.0259114988f},
                                     {0.00815095287f, -2.77177334f, 0.0407547615f},
                                     {0.0119812619f, -2.66452456f, 0.0599063076f},
                                     {0.0166793671f, -2.53297782f, 0.0833968371f},
                                     {0.022200007f, -2.37839985f, 0.111000031f},
                                     {0.0284483582f, -2.20344591f, 0.142241791f},
                                     {0.0352853499f, -2.01201034f, 0.176426739f},
                                     {0.0425359979f, -1.80899215f, 0.212679982f},
                                     {0.0500000007f, -1.60000002f, 0.25f},
                                     {0.0574640147f, -1.39100754f, 0.287320077f},
                                     {0.0647146627f, -1.18798947f, 0.323573321f},
                                     {0.0715516582f, -0.996553659f, 0.357758284f},
                                     {0.0778000131f, -0.821599722f, 0.389000058f},
                                     {0.0833206624f, -0.667021513f, 0.416603297f},
                                     {0.0880187452f, -0.535475254f, 0.440093726f},
                                     {0.0918490812f, -0.428225994f, 0.459245384f},
                                     {0.0948177204f, -0.345103741f, 0.474088609f},
                                     {0.0969801918f, -0.28455472f, 0.484900951f},
                                     {0.098435238f, -0.243813515f, 0.492176175f},
                                     {0.0993145704f, -0.219192028f, 0.496572852f},
                                     {0.0997691974f, -0.206462383f, 0.498845994f},
                                     {0.0999517068f, -0.201352119f, 0.499758542f},
                                     {0.0999968052f, -0.200089455f, 0.499984026f},
                                     {0.100000001f, -0.200000003f, 0.5f},
                                     {0.100000001f, -0.200000003f, 0.5f},
                                     {0.100000001f, -0.200000003f, 0.5f},
                                     {0.100000001f, -0.200000003f, 0.5f},
                                     {0.100000001f, -0.200000003f, 0.5f},
                                 });
    // Same tool again, with the hand resting on the landing pose. The first rows still equal those
    // above, since the swing starts from below wherever the hand was.
    rows = swing(true);
    // Rows 0 to 5 match the free swing. The finger arrives in frame 6, so row 6 repeats row 5, and
    // so do all rows after it: the hand neither finishes the swing nor drops back.
    testutil::ExpectFrames(rows, {
                                     {3.17990748e-06f, -2.99991107f, 1.58995372e-05f},
                                     {3.17990748e-06f, -2.99991107f, 1.58995372e-05f},
                                     {4.82843243e-05f, -2.99864793f, 0.000241421614f},
                                     {0.000230809659f, -2.99353743f, 0.00115404825f},
                                     {0.000685424486f, -2.98080802f, 0.00342712249f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                     {0.00156480202f, -2.95618558f, 0.00782401022f},
                                 });
}
