/*
 * Tries the ignition parts of three car models, each set alone in an empty scene with a camera.
 * One test checks that the parts are there and that the camera poses face them; the other plays
 * the wired ignition from cutting the cables to the started car. That second test drives the
 * engine frame by frame with scripted touches, aimed by projecting world positions through the
 * camera, and judges the outcome by the game-over messages the fixture collects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/OneScene.h"
#include "content/GameContent.h"
#include "engine/base/Math.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/rope/Rope.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/heist/Car.h"
#include "game/heist/ColliderHider.h"
#include "game/hotwire/Cable.h"
#include "game/hotwire/CableTrigger.h"
#include "game/hotwire/CablesPuzzle.h"
#include "game/puzzles/IgnitionBox.h"
#include "game/puzzles/IgnitionHack.h"
#include "game/puzzles/IgnitionJam.h"
#include "game/puzzles/KeyHole.h"

namespace {

using E = game::GameEvents;
constexpr int kEmptyScene = 41;
constexpr float kFrame = 1.0f / 60;

// A car of each model with a camera standing where the wired ignition puts the player.
class IgnitionParts : public ::testing::TestWithParam<const char*> {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    content::GameContent data;
    engine::ScriptedTouches touches;
    game::Car* car = nullptr;
    game::IgnitionBox* box = nullptr;
    engine::Camera* camera = nullptr;
    // The win flag of each GameOver message in order of arrival, so that a test can tell no ending
    // yet from one that was won.
    std::vector<bool> gameOvers;

    void SetUp() override {
        content::Install(engine, data, content::DefaultDataDir());
        E::Init();
        engine.input.SetScreenSize(540, 960);
        engine.SetScript(&touches);
        engine::Scene& scene = testutil::LoadEmptyScene(engine, kEmptyScene, "Ignition");
        car = scene.Instantiate(*engine.templates.Find(GetParam())).GetComponent<game::Car>();
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(car->ignition);
        box = car->ignition.get();
        engine::GameObject& cam = scene.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<engine::Camera>();
        camera->nearClipPlane = 0.01f;
        E::Receive<E::GameOver>()
            ->Subscribe([this](const E::GameOver& m) { gameOvers.push_back(m.win); })
            .Release();
    }
    // The subscription made in SetUp captures this fixture, so the events are disposed of here,
    // before the fixture's members go.
    void TearDown() override { E::Dispose(); }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
    }
    // Scripted touches are keyed by frame number, and the earliest frame still to be run is the
    // one after the current count.
    int NextFrame() const { return static_cast<int>(engine.time.frameCount()) + 1; }
    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        const engine::Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Each cable has two, told apart by Bottom(); the cable an end belongs to is in its own field.
    std::vector<game::CableTrigger*> Ends() const {
        std::vector<game::CableTrigger*> ends;
        box->ignitionCables->gameObject().GetComponentsInChildren(ends, true);
        return ends;
    }
};

}  // namespace

TEST_P(IgnitionParts, EachKindHasItsPartsAndACameraPoseLookingAtThem) {
    game::CablesPuzzle& cables = *box->ignitionCables;
    EXPECT_GE(cables.cables.size(), 3u);
    EXPECT_LE(cables.cables.size(), 4u);
    EXPECT_GE(cables.falseStarts, 0);
    EXPECT_LE(cables.falseStarts, 2);
    EXPECT_EQ(Ends().size(), 2 * cables.cables.size());
    auto* hole = box->ignitionJam->GetComponent<game::KeyHole>();
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->openingPos && hole->insertPos && hole->jamPos);
    EXPECT_GE(box->ignitionHack->lights.size(), 3u);

    const struct {
        engine::Transform* pose;
        engine::Vector3 target;
    } views[] = {
        {box->digitalCablesPos.get(), cables.transform().position()},
        {box->keyJammingPos.get(), hole->transform().position()},
        {box->hackPhonePos.get(), box->ignitionHack->transform().position()},
    };
    // Only the direction is checked: the part's position must lie within 15 degrees of the pose's
    // forward axis, however far off it is.
    for (const auto& v : views) {
        ASSERT_NE(v.pose, nullptr);
        EXPECT_LT(engine::math::Angle(v.pose->forward(), v.target - v.pose->position()), 15.0f)
            << v.pose->gameObject().name();
    }
}

TEST_P(IgnitionParts, AWiredIgnitionIsCutDraggedAndStartedAfterItsFalseStarts) {
    // Set by hand, and before InitializeSteps, so that each model takes the wired way whatever its
    // template holds.
    car->IgnitionStep = game::IgnitionStepType::Wires;
    car->InitializeSteps();
    game::CablesPuzzle& cables = *box->ignitionCables;
    // Read before play begins, so that the number of touches below stays fixed even if the puzzle
    // changes its field.
    const int falseStarts = cables.falseStarts;
    // The touches are aimed through this camera, so it has to stand at the cables' pose before
    // ScreenOf is asked for anything.
    camera->transform().SetPositionAndRotation(box->digitalCablesPos->position(),
                                               box->digitalCablesPos->rotation());
    // 200 frames of 1/60 s are about 3.3 seconds, just past the three needed.
    Step(200);  // the cut halves' tubes come on after three seconds
    box->GetComponent<game::ColliderHider>()->ShowColliders(true);
    E::Publish(E::ReachedIgnition{});
    Step(30);
    // Passes for a model without a lid body; where there is one, it must have been let go to move
    // under physics.
    EXPECT_FALSE(cables.lidRbody && cables.lidRbody->isKinematic);

    const std::vector<game::Cable*> all = [&] {
        std::vector<game::Cable*> v;
        for (const auto& c : cables.cables)
            v.push_back(c.get());
        return v;
    }();
    // The cables are cut by direct calls, without touches; the puzzle must then allow dragging
    // within 20 frames.
    for (game::Cable* c : all)
        c->Cut();
    Step(20);
    ASSERT_TRUE(cables.moveCables);

    // Each loose end is the pinned end of its rope.
    std::vector<game::CableTrigger*> ends = Ends();
    std::vector<engine::Rope*> ropes;
    cables.gameObject().GetComponentsInChildren(ropes);
    ASSERT_EQ(ropes.size(), ends.size());
    for (engine::Rope* rope : ropes) {
        ASSERT_TRUE(rope->endAnchor);
        EXPECT_LT(engine::math::Distance(rope->particle(rope->particleCount() - 1),
                                         rope->endAnchor->position()),
                  1e-4f);
    }

    // The top end of the first cable laid on the bottom end of the last, again and again.
    game::CableTrigger* held = nullptr;
    game::CableTrigger* target = nullptr;
    // Taking the first and the last cable gives two different ones, as a box has at least three.
    for (game::CableTrigger* end : ends) {
        if (end->cable.get() == all.front() && !end->Bottom())
            held = end;
        if (end->cable.get() == all.back() && end->Bottom())
            target = end;
    }
    ASSERT_TRUE(held && target);
    // Taken off the target when aiming, so that an end held this far along its parent's X axis
    // from the finger meets the target itself.
    const engine::Vector3 offset =
        held->transform().parent()->TransformVector({game::CablesPuzzle::kEndOffset, 0, 0});
    // With two false starts, touches 0 and 1 must end nothing and touch 2 must end the game; with
    // none, the first touch does.
    for (int touch = 0; touch <= falseStarts; ++touch) {
        const engine::Vector2 from = ScreenOf(held->transform().position());
        // The end is laid on the target at f + 1, brought back at f + 6 and let go at f + 10. The
        // 12 frames stepped reach f + 11, so the release is over before the next press.
        const int f = NextFrame();
        touches.Press(f, from);
        touches.MoveTo(f + 1, ScreenOf(target->transform().position() - offset));
        touches.MoveTo(f + 6, from);
        touches.Release(f + 10);
        Step(12);
        EXPECT_EQ(gameOvers.size(), touch == falseStarts ? 1u : 0u) << "touch " << touch;
    }
    // Exactly one ending, and a won one.
    EXPECT_EQ(gameOvers, std::vector<bool>{true});
}

INSTANTIATE_TEST_SUITE_P(Cars, IgnitionParts, ::testing::Values("Hatchback", "Sedan", "MuscleCar"));
