/*
 * Checks that a street block jumps ahead when a car's collider meets its trigger, and stays put
 * for another object with the same collider. The fixture builds the block, Driver makes a car or a
 * van, and DriveTo puts it at a given z and steps the engine so that an overlap can take effect.
 * The block's position is what the tests then read.
 */
#include "game/getaway/CityBlock.h"

#include <gtest/gtest.h>

#include "common/OneScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/heist/Car.h"

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60;

// A block whose trigger lies 160 m ahead of it, and two things that drive into it.
struct CityBlockTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene* scene = nullptr;
    engine::GameObject* block = nullptr;

    void SetUp() override {
        GameEvents::Init();
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");
        block = &scene->CreateGameObject("Block");
        block->transform().SetPosition({400, 0, -120});
        auto& trigger = block->AddComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        trigger.center = {0, 1.5f, 160};
        trigger.size = {9, 3, 2};
        block->AddComponent<engine::Rigidbody>().isKinematic = true;
        block->AddComponent<CityBlock>();
    }
    void TearDown() override { GameEvents::Dispose(); }

    // Both kinds share the collider and the start at z = 20, so the Car component and the name are
    // all that differ.
    engine::GameObject& Driver(bool isCar) {
        engine::GameObject& go = scene->CreateGameObject(isCar ? "Car" : "Van");
        if (isCar)
            go.AddComponent<Car>();
        auto& body = go.AddComponent<engine::BoxCollider>();
        body.isTrigger = true;
        body.size = {1.8f, 1.4f, 4.2f};
        go.transform().SetPosition({401, 0.7f, 20});
        return go;
    }
    // The object jumps to z, so it meets nothing that lies between the two places.
    void DriveTo(engine::GameObject& go, float z) {
        go.transform().SetPosition({401, 0.7f, z});
        for (int i = 0; i < 3; ++i)
            engine.Step(kDt);
    }
};

}  // namespace

TEST_F(CityBlockTest, TheCarEnteringTheTriggerSendsTheBlockFourHundredAhead) {
    engine::GameObject& car = Driver(true);
    // The trigger spans z = 39 to 41 (-120 + 160, 1 either way) and the car reaches 2.1 ahead of
    // its centre: at 30 it ends at 32.1, short of the trigger, while at 40 the two overlap.
    DriveTo(car, 30);
    EXPECT_EQ(block->transform().position(), engine::Vector3(400, 0, -120));
    DriveTo(car, 40);
    EXPECT_EQ(block->transform().position(), engine::Vector3(400, 0, 280));
    // Driving on to the trigger's new place moves it once more.
    DriveTo(car, 100);
    DriveTo(car, 440);
    EXPECT_EQ(block->transform().position(), engine::Vector3(400, 0, 680));
}

TEST_F(CityBlockTest, AnythingButTheCarLeavesTheBlockWhereItIs) {
    engine::GameObject& van = Driver(false);
    DriveTo(van, 40);
    EXPECT_EQ(block->transform().position(), engine::Vector3(400, 0, -120));
}
