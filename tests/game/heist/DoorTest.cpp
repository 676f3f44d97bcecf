/*
 * Checks how a door treats tools that enter its seam, and that closing it straightens the hinge.
 * Each test gets a new engine and scene, with the Door on a seam object below its hinge. The
 * contact test moves the tools and steps the engine, so the reaction has to come from the overlap
 * and not from a direct call.
 */
#include <gtest/gtest.h>

#include "common/OneScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Equipment.h"
#include "game/heist/Door.h"

using namespace game;

namespace {

struct DoorFixture : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene* scene = nullptr;
    Door* door = nullptr;

    void SetUp() override {
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");
        engine::GameObject& hinge = scene->CreateGameObject("Hinge");
        engine::GameObject& seam = scene->CreateGameObject("Seam", &hinge.transform());
        door = &seam.AddComponent<Door>();
        door->doorHinge = &hinge.transform();
        auto& col = seam.AddComponent<engine::BoxCollider>();
        // Thin in x but one unit high, so it reaches from y = -0.5 to 0.5 and has room for two
        // tools at once.
        col.size = {0.1f, 1, 1};
        door->col = &col;
    }

    // A hand tool with the trigger volume and kinematic body the tools carry, away from the door.
    Equipment& Tool(ToolType type) {
        engine::GameObject& go = scene->CreateGameObject("Tool");
        go.transform().SetPosition({3, 0, 0});
        auto& tool = go.AddComponent<Equipment>();
        tool.type = type;
        auto& trigger = go.AddComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = engine::Vector3(0.1f);
        auto& body = go.AddComponent<engine::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        return tool;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(1.0f / 60);
    }
};

}  // namespace

TEST_F(DoorFixture, OnlyASlimJimEnteringTheSeamLosesItsInstantMovement) {
    Equipment& slimJim = Tool(ToolType::SlimJim);
    Equipment& hammer = Tool(ToolType::Hammer);
    Step(3);
    EXPECT_TRUE(slimJim.instantMovement) << "not in the seam yet";
    // The tools are 0.1 wide and 0.2 apart, so both overlap the seam without touching each other.
    // That leaves the tool's type to decide the outcome.
    slimJim.transform().SetPosition({0, 0, 0});
    hammer.transform().SetPosition({0, 0.2f, 0});
    Step(3);
    EXPECT_FALSE(slimJim.instantMovement);
    EXPECT_TRUE(hammer.instantMovement);
}

TEST_F(DoorFixture, CloseDoorZeroesTheHingeAngles) {
    // Two axes are turned, so resetting the swing alone would not pass.
    door->doorHinge->SetLocalEulerAngles({0, 65, 3});
    door->CloseDoor();
    EXPECT_EQ(door->doorHinge->localEulerAngles(), engine::Vector3(0));
}
