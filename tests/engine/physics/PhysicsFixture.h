/*
 * Gives physics tests an engine with an empty scene and short calls to fill and run it. Object
 * places a game object, Box and Sphere build on it and add a collider, and Steps advances the
 * simulation. GoogleTest runs SetUp before the test body, so the helpers can rely on scene being
 * set.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/OneScene.h"
#include "engine/base/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

// An engine with one empty scene and helpers that place colliders in it.
struct PhysicsFixture : ::testing::Test {
    std::vector<std::string> journal;  // outlives the engine: its teardown may still report
    engine::Engine engine{engine::Engine::Options{}};
    // Borrowed from the engine and null until SetUp has run, so a derived fixture has to call this
    // SetUp before it places objects.
    engine::Scene* scene = nullptr;

    void SetUp() override { scene = &testutil::LoadEmptyScene(engine); }

    engine::PhysicsWorld& physics() { return engine.physics; }

    // Position, angles and scale are local to the parent, if one is given.
    engine::GameObject& Object(const std::string& name, engine::Vector3 position,
                               engine::Vector3 euler = {0, 0, 0}, engine::Vector3 scale = {1, 1, 1},
                               engine::Transform* parent = nullptr) {
        engine::GameObject& go = scene->CreateGameObject(name, parent);
        go.transform().SetLocalPosition(position);
        go.transform().SetLocalEulerAngles(euler);
        go.transform().SetLocalScale(scale);
        return go;
    }
    engine::BoxCollider& Box(const std::string& name, engine::Vector3 position,
                             engine::Vector3 size = {1, 1, 1}, engine::Vector3 euler = {0, 0, 0},
                             engine::Vector3 scale = {1, 1, 1}) {
        auto& box = Object(name, position, euler, scale).AddComponent<engine::BoxCollider>();
        // Set after the component was added, so the collider exists with its default size for a
        // moment.
        box.size = size;
        return box;
    }
    engine::SphereCollider& Sphere(const std::string& name, engine::Vector3 position,
                                   float radius = 0.5f) {
        auto& sphere = Object(name, position).AddComponent<engine::SphereCollider>();
        sphere.radius = radius;
        return sphere;
    }
    // Runs whole fixed steps through the frame loop.
    void Steps(int n) {
        // The step length is read again each time round, so a change made during a step counts
        // from the next one.
        for (int i = 0; i < n; ++i)
            engine.Step(engine.time.fixedDeltaTime());
    }
};
