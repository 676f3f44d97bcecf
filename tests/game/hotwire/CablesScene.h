/*
 * Builds a small cable puzzle in code and drives it one frame at a time with scripted touches, so
 * that tests can check the puzzle without scene files or a device. SetUp wires the objects
 * together and subscribes counters to the game events; a test then acts through the helpers and
 * reads the counters, the recorded haptics and the puzzle's own state. Touches are scheduled by
 * frame number and take effect as Step or Wait runs those frames, so a test schedules first and
 * steps after.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/OneScene.h"
#include "engine/base/LogCapture.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/hotwire/Cable.h"
#include "game/hotwire/CableTrigger.h"
#include "game/hotwire/CablesPuzzle.h"

// A loom of three upright cables 0.2 apart, a metre in front of a camera at the origin, each
// with a bottom and a top end (cut halves, hidden until cut) and a cover over them. Ends face
// the camera, so a held end slides in the plane z = 1.
class CablesScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kCables = 3;
    static constexpr float kEndRadius = 0.04f;

    // The two loose halves of one cable; ends[i] belongs to cables[i], since AddCable pushes to
    // both lists together.
    struct Ends {
        game::CableTrigger* bottom = nullptr;
        game::CableTrigger* top = nullptr;
    };

    // The member shares its name with the namespace, but a name before :: is never looked up as a
    // variable, so engine::Camera still works inside the class. It stands before `log`, whose
    // initializer uses it.
    engine::Engine engine{engine::Engine::Options{}};
    engine::ScriptedTouches touches;
    // Not owned: the engine's haptics take the backend in SetUp, and this pointer is taken before
    // the move.
    engine::RecordingHapticsBackend* felt = nullptr;
    engine::LogCapture log{engine.log};
    engine::Scene* scene = nullptr;
    engine::Camera* camera = nullptr;
    game::CablesPuzzle* puzzle = nullptr;
    engine::Rigidbody* lid = nullptr;
    engine::GameObject* background = nullptr;
    std::vector<game::Cable*> cables;
    std::vector<Ends> ends;
    const engine::Template* spark = nullptr;
    int sparks = 0;

    int cutsPublished = 0;
    int touchesPublished = 0;
    int ignitionsDone = 0;
    std::vector<game::ToolType> toolsRequired;
    std::vector<game::OnBoardingType> hints;

    // Events come up first, because everything created or subscribed below may use them.
    void SetUp() override {
        game::GameEvents::Init();
        auto backend = std::make_unique<engine::RecordingHapticsBackend>();
        felt = backend.get();
        engine.haptics.SetBackend(std::move(backend));
        engine.input.SetScreenSize(600, 1000);
        engine.SetScript(&touches);
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");
        // The template adds nothing to its object; its builder just counts, so `sparks` tells how
        // often a spark was built.
        spark = &engine.templates.Add("Spark", [this](engine::GameObject&) { ++sparks; });

        engine::GameObject& cam = scene->CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<engine::Camera>();
        camera->nearClipPlane = 0.01f;

        engine::GameObject& box = scene->CreateGameObject("Cables");
        box.transform().SetPosition({0, 0, 1});
        puzzle = &box.AddComponent<game::CablesPuzzle>();
        engine::GameObject& cover = scene->CreateGameObject("Cover", &box.transform());
        // World z is 0.9, between the camera and the cables at 1. At 0.8 by 0.6 the cover overlaps
        // the whole loom, which reaches 0.21 to either side and 0.25 up and down.
        cover.transform().SetLocalPosition({0, 0, -0.1f});
        lid = &cover.AddComponent<engine::Rigidbody>();
        lid->isKinematic = true;
        lid->useGravity = false;
        cover.AddComponent<engine::BoxCollider>().size = {0.8f, 0.6f, 0.02f};
        puzzle->lidRbody = lid;
        background = &scene->CreateGameObject("Background", &box.transform());
        background->transform().SetLocalPosition({0, 0, 0.1f});
        puzzle->backgroundCol = &background->AddComponent<engine::BoxCollider>();
        background->SetActive(false);

        // Places the cables at x = -0.2, 0 and 0.2, so cables[1] is the middle one.
        for (int i = 0; i < kCables; ++i)
            AddCable(box, -0.2f + 0.2f * static_cast<float>(i));

        using E = game::GameEvents;
        E::Receive<E::CutCable>()->Subscribe([this] { ++cutsPublished; }).Release();
        E::Receive<E::CablesTouched>()->Subscribe([this] { ++touchesPublished; }).Release();
        E::Receive<E::IgnitionStepComplete>()->Subscribe([this] { ++ignitionsDone; }).Release();
        E::Receive<E::ToolRequirement>()
            ->Subscribe([this](const E::ToolRequirement& m) { toolsRequired.push_back(m.tool); })
            .Release();
        E::Receive<E::OBEvents::OnBoardingTrigger>()
            ->Subscribe(
                [this](const E::OBEvents::OnBoardingTrigger& m) { hints.push_back(m.type); })
            .Release();
        // One frame runs before the test body starts; puzzle->Init() has not been called by then
        // and is left to the test or to CutAllAndStartDragging.
        Step(1);
    }
    void TearDown() override { game::GameEvents::Dispose(); }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
    }
    // Adding a half rounds to the nearest frame: 0.2 seconds gives 12 frames even if the float
    // quotient falls just under 12.
    void Wait(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    // The frame that the next Step(1) will run, which is the earliest one worth scheduling a touch
    // for.
    int NextFrame() const { return static_cast<int>(engine.time.frameCount()) + 1; }

    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        const engine::Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    engine::Vector2 ScreenOf(const game::CableTrigger* end) const {
        return ScreenOf(end->transform().position());
    }

    // Every cable cut and the drag under way.
    void CutAllAndStartDragging() {
        puzzle->Init();
        for (game::Cable* c : cables)
            c->Cut();
        // Dragging begins a delay after the cuts; the extra 0.05 seconds is three frames of
        // margin. The assertion below returns from this helper alone, so a calling test carries on
        // after a failure.
        Wait(game::CablesPuzzle::kDragDelay + 0.05f);
        ASSERT_TRUE(puzzle->moveCables);
    }

    // Picks up `held`, lays it on `target` (the finger goes where `target` would land once the
    // held end's side offset is added), then pulls it back off and lets go.
    void TouchEnds(game::CableTrigger* held, const game::CableTrigger* target) {
        // Both screen points are worked out before any frame runs, so the path doesn't follow an
        // end that moves meanwhile. A bottom end is shifted by -kEndOffset, so its finger aims
        // kEndOffset to the right of the target; a top end's aims as far to the left.
        const engine::Vector2 from = ScreenOf(held);
        const float offset =
            held->Bottom() ? -game::CablesPuzzle::kEndOffset : game::CablesPuzzle::kEndOffset;
        const engine::Vector3 onTarget =
            target->transform().position() - engine::Vector3(offset, 0, 0);
        // With f as the next frame, the end is picked up at f, on the target from f + 1, pulled
        // off at f + 6 and let go at f + 10. Twelve steps run f to f + 11, one frame past the
        // release.
        const int f = NextFrame();
        touches.Press(f, from);
        touches.MoveTo(f + 1, ScreenOf(onTarget));
        touches.MoveTo(f + 6, from);
        touches.Release(f + 10);
        Step(12);
    }

private:
    void AddCable(engine::GameObject& box, float x) {
        engine::GameObject& root = scene->CreateGameObject("Cable", &box.transform());
        root.transform().SetLocalPosition({x, 0, 0});
        auto& cable = root.AddComponent<game::Cable>();
        root.AddComponent<engine::BoxCollider>().size = {0.02f, 0.5f, 0.02f};
        cable.CableMeshNormal = &scene->CreateGameObject("Whole", &root.transform());
        engine::GameObject& cut = scene->CreateGameObject("Cut", &root.transform());
        cable.CableMeshCut = &cut;
        cable.sparkVfx = spark;
        Ends e;
        // The ends sit 0.12 apart with radius 0.04, which leaves 0.04 between their triggers; ends
        // of neighbouring cables are 0.2 apart and leave 0.12. No two ends touch until one is
        // moved.
        e.bottom = &AddEnd(cut, cable, true, {0, -0.06f, 0});
        e.top = &AddEnd(cut, cable, false, {0, 0.06f, 0});
        // Hidden after the ends are built, so both halves appear together when the cable is cut.
        cut.SetActive(false);
        cables.push_back(&cable);
        puzzle->cables.push_back(&cable);
        ends.push_back(e);
    }
    game::CableTrigger& AddEnd(engine::GameObject& cut, game::Cable& cable, bool bottom,
                               engine::Vector3 at) {
        engine::GameObject& go =
            scene->CreateGameObject(bottom ? "Bottom" : "Top", &cut.transform());
        go.transform().SetLocalPosition(at);
        go.transform().SetLocalEulerAngles({90, 0, 0});  // up towards the back of the box
        auto& body = go.AddComponent<engine::Rigidbody>();
        // Kinematic and free of gravity, so an end stays where it is put instead of falling.
        body.isKinematic = true;
        body.useGravity = false;
        auto& trigger = go.AddComponent<engine::SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = kEndRadius;
        auto& end = go.AddComponent<game::CableTrigger>();
        end.cable = &cable;
        end.bottom = bottom;
        return end;
    }
};
