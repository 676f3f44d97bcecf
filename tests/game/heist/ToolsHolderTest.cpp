#include <gtest/gtest.h>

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
        for (ToolType type : {ToolType::None, ToolType::Hammer, ToolType::SlimJim,
                              ToolType::HackingTool, ToolType::Tape}) {
            auto& tool = scene->CreateGameObject("Tool", &hand.transform());
            auto& equipment = tool.AddComponent<Equipment>();
            equipment.type = type;
            holder->equipments.push_back(&equipment);
        }
        landing = &scene->CreateGameObject("Landing", &cam.transform()).transform();
        landing->SetLocalPosition(kLanding);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
    bool Shown(ToolType type) const { return holder->GetTool(type)->gameObject().activeSelf(); }
    Vector3 HandPos() const { return holder->transform().localPosition(); }
    int frame() const { return static_cast<int>(engine.time.frameCount()) + 1; }
};

}  // namespace

TEST_F(ToolsHolderTest, ShowsOnlyTheRequestedToolAndGetToolFindsEntriesByType) {
    holder->SetActiveTool(ToolType::Hammer, landing);
    EXPECT_TRUE(Shown(ToolType::Hammer));
    EXPECT_FALSE(Shown(ToolType::None));
    EXPECT_FALSE(Shown(ToolType::SlimJim));
    EXPECT_EQ(holder->activeTool.get(), holder->GetTool(ToolType::Hammer));
    EXPECT_EQ(holder->GetTool(ToolType::Blowtorch), nullptr);
}

TEST_F(ToolsHolderTest, HalfASecondOfSwingRestsExactlyAtTheLandingPose) {
    holder->SetActiveTool(ToolType::Hammer, landing);
    // The first step is taken at once, from three camera-ups below the view.
    const float first = engine::math::SmoothStep(0, 1, engine::math::SmoothStep(0, 1, 2 * kFrame));
    EXPECT_TRUE(engine::math::Equals(
        HandPos(), engine::math::Lerp(-3.0f * camera->transform().up(), kLanding, first)));
    Frames(15);
    EXPECT_FALSE(engine::math::Equals(HandPos(), kLanding));
    Frames(15);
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
    EXPECT_LT(HandPos().y, -2.5f);  // back down below the view
    Frames(40);
    EXPECT_TRUE(engine::math::Equals(HandPos(), kLanding));
}

TEST_F(ToolsHolderTest, AFingerHeldAtTheSwitchShowsTheNewToolWhereTheHandIs) {
    holder->transform().SetLocalPosition({0.3f, 0.1f, 0.6f});
    touches.Hold(frame(), {540, 960}, 60);
    Frames(1);
    holder->SetActiveTool(ToolType::SlimJim, landing);
    Frames(10);
    EXPECT_TRUE(Shown(ToolType::SlimJim));
    EXPECT_TRUE(engine::math::Equals(HandPos(), {0.3f, 0.1f, 0.6f}));
}

TEST_F(ToolsHolderTest, AFingerDuringTheSwingStopsItWhereItIs) {
    holder->SetActiveTool(ToolType::Hammer, landing);
    Frames(5);
    touches.Hold(frame(), {540, 960}, 60);
    Frames(1);
    const Vector3 stopped = HandPos();
    Frames(30);
    EXPECT_TRUE(engine::math::Equals(HandPos(), stopped));
    EXPECT_FALSE(engine::math::Equals(stopped, kLanding));
}

TEST_F(ToolsHolderTest, OverlappingSwitchesEndOnTheLastToolAsked) {
    holder->SetActiveTool(ToolType::Hammer, landing);
    Frames(3);
    holder->SetActiveTool(ToolType::SlimJim, landing);
    Frames(40);
    EXPECT_EQ(holder->activeTool.get(), holder->GetTool(ToolType::SlimJim));
    EXPECT_FALSE(Shown(ToolType::Hammer));
    EXPECT_TRUE(engine::math::Equals(HandPos(), kLanding));
}

TEST_F(ToolsHolderTest, ATypeWithoutAnEntryIsAContentError) {
    engine::LogCapture logs{engine.log};
    holder->SetActiveTool(ToolType::Blowtorch, landing);
    EXPECT_TRUE(logs.Contains("no tool of type 7"));
    EXPECT_EQ(holder->activeTool.get(), nullptr);
}

// The finger never carries the phone, the tape or the empty hand (it works the phone's screens
// or taps), so a finger held before or during their swing must not leave them part-way for good.
TEST_F(ToolsHolderTest, AToolTheFingerDoesNotCarryLandsOnItsPoseWhateverTheFinger) {
    for (const ToolType type : {ToolType::HackingTool, ToolType::Tape, ToolType::None}) {
        for (const int heldAfter : {-1, 0, 5}) {
            SCOPED_TRACE(::testing::Message() << "tool " << static_cast<int>(type)
                                              << ", finger down after frame " << heldAfter);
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
            Frames(32);
            EXPECT_TRUE(Shown(type));
            EXPECT_EQ(HandPos(), kLanding);
            Frames(40);  // the finger lifts
        }
    }
}
