/*
 * Builds a small physics scene for puzzle tests: a kinematic lid with its screws, a gap to wedge
 * into, and a hidden screwdriver under a hand. SetUp wires the objects and the event listeners,
 * then runs one frame. A test then starts a step through the puzzle's Init, brings the screwdriver
 * out, and drives it by moving its transform or by scripted touches. The helpers advance the
 * engine at a fixed frame time, and the listeners record results in fields.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "common/OneScene.h"
#include "engine/base/Math.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/puzzles/Screw.h"
#include "game/puzzles/Screwdriver.h"
#include "game/puzzles/ScrewsPuzzle.h"
#include "game/puzzles/WedgePoint.h"

// A lid held by four screws a metre apart, with a wedge point at its edge, and a screwdriver in
// a hand: the screwdriver is built hidden and is moved onto screws by hand.
class LidScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kScreenHeight = 1000;

    engine::Engine engine{engine::Engine::Options{}};
    engine::ScriptedTouches touches;
    engine::Scene* scene = nullptr;
    game::ScrewsPuzzle* puzzle = nullptr;
    engine::Rigidbody* lidBody = nullptr;
    std::vector<game::Screw*> screws;
    game::WedgePoint* wedge = nullptr;
    engine::Transform* hand = nullptr;
    game::Screwdriver* driver = nullptr;
    // One handler fills this and lidRemovedAt together, so entries with the same index belong to
    // the same event.
    std::vector<game::OpenLidStepType> lidsRemoved;
    std::vector<float> lidRemovedAt;  // seconds of scaled time
    int unscrewed = 0;

    void SetUp() override {
        game::GameEvents::Init();
        engine.input.SetScreenSize(600, kScreenHeight);
        engine.SetScript(&touches);
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");

        engine::GameObject& box = scene->CreateGameObject("Lid");
        puzzle = &box.AddComponent<game::ScrewsPuzzle>();
        engine::GameObject& panel = scene->CreateGameObject("Panel", &box.transform());
        lidBody = &panel.AddComponent<engine::Rigidbody>();
        // Kinematic, so physics does not move the lid; derived tests read this flag turning false
        // as the lid having been opened.
        lidBody->isKinematic = true;
        lidBody->useGravity = false;
        panel.AddComponent<engine::BoxCollider>().size = {3, 0.05f, 3};
        puzzle->lid = &panel;
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& s = scene->CreateGameObject("Screw", &box.transform());
            // The remainder picks x and the quotient picks z: screw 3 gives 3 % 2 = 1 and 3 / 2 =
            // 1, so it sits at (1, 0.1, 1).
            s.transform().SetLocalPosition({(i % 2) * 1.0f, 0.1f, (i / 2) * 1.0f});
            s.AddComponent<engine::Rigidbody>().useGravity = false;
            auto& trigger = s.AddComponent<engine::SphereCollider>();
            trigger.isTrigger = true;
            // With the tip's radius of 0.02, contact needs centres within 0.07, so on this
            // one-metre grid the tip can touch one screw at a time.
            trigger.radius = 0.05f;
            screws.push_back(&s.AddComponent<game::Screw>());
            puzzle->screws.push_back(screws.back());
        }
        engine::GameObject& gap = scene->CreateGameObject("WedgePoint", &box.transform());
        gap.transform().SetLocalPosition({-2, 0, 0});
        wedge = &gap.AddComponent<game::WedgePoint>();
        auto& gapCol = gap.AddComponent<engine::BoxCollider>();
        gapCol.isTrigger = true;
        // Starts disabled. A test that picks the wedge step through puzzle->Init gives the
        // screwdriver a gap to enter; one that picks the screws step does not.
        gapCol.SetEnabled(false);
        wedge->col = &gapCol;
        engine::GameObject& end = scene->CreateGameObject("End", &gap.transform());
        end.transform().SetLocalEulerAngles({20, 90, 0});
        wedge->endPoint = &end.transform();
        engine::GameObject& start = scene->CreateGameObject("Start", &gap.transform());
        start.transform().SetLocalEulerAngles({-20, 90, 0});
        wedge->startPoint = &start.transform();
        puzzle->wedgePoint = wedge;

        hand = &scene->CreateGameObject("Hand").transform();
        hand->SetPosition({0, 5, 0});
        engine::GameObject& tool = scene->CreateGameObject("Screwdriver", hand);
        tool.transform().SetLocalPosition({0, 0, 0.3f});
        driver = &tool.AddComponent<game::Screwdriver>();
        auto& tip = tool.AddComponent<engine::SphereCollider>();
        tip.isTrigger = true;
        tip.radius = 0.02f;
        // Hidden before the first Step below, so a test can choose the lid step first and then
        // watch the screwdriver being switched on.
        tool.SetActive(false);

        using E = game::GameEvents;
        E::Receive<E::LidRemoved>()
            ->Subscribe([this](const E::LidRemoved& m) {
                lidsRemoved.push_back(m.lidType);
                lidRemovedAt.push_back(engine.time.time());
            })
            .Release();
        E::Receive<E::UnscrewedScrew>()->Subscribe([this] { ++unscrewed; }).Release();
        Step(1);
    }
    void TearDown() override { game::GameEvents::Dispose(); }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame: 0.25 s gives 15.5 and so 15 steps, even if the
    // division lands slightly under 15.
    void Wait(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    // The number of the frame the next Step runs, as the touch script counts.
    int NextFrame() const { return static_cast<int>(engine.time.frameCount()) + 1; }

    // The hand shows the screwdriver (its first switch-on).
    void TakeOutScrewdriver() {
        driver->gameObject().SetActive(true);
        Step(1);
    }
    // Puts the screwdriver's tip on screw `i`, or (with -1) well away from every screw.
    void TouchScrew(int i) {
        engine::Vector3 at = i < 0 ? engine::Vector3(0, 5, 0) : screws[i]->transform().position();
        driver->transform().SetPosition(at);
    }
    // A downward drag by `viewportHeights` over `frames` frames, then the finger lifts.
    void Drag(float viewportHeights, int frames = 1) {
        const engine::Vector2 from{300, 600};
        // Screen y grows upward, so a downward drag subtracts: 0.15 heights of a 1000-pixel screen
        // goes from y 600 to 450. A negative height drags up.
        const engine::Vector2 to = from - engine::Vector2(0, viewportHeights * kScreenHeight);
        touches.Drag(NextFrame(), from, to, frames);
        Step(frames + 3);
    }
};
