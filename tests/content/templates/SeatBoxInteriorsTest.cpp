/*
 * Builds each seat box template named at the bottom in an empty scene and checks that its puzzle
 * can be solved by hand. SetUp installs the content, instantiates the template and steps one
 * frame, so both tests start from a box that has already lived through an update. One test
 * compares the list of solution steps with the components on their answer objects; the other casts
 * rays from the close view to see what a tap would reach.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/OneScene.h"
#include "content/GameContent.h"
#include "content/templates/SeatBoxInteriors.h"
#include "engine/base/Math.h"
#include "engine/base/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/hotwire/Fuses.h"
#include "game/hotwire/HackButton.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/hotwire/SwitchToggle.h"
#include "game/puzzles/ScrewsPuzzle.h"

namespace {

constexpr int kEmptyScene = 41;

class SeatBoxInterior : public ::testing::TestWithParam<const char*> {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    content::GameContent data;
    game::PuzzleBox* box = nullptr;

    // A failed ASSERT here makes gtest skip the test body, so the tests use box without checking
    // it. TearDown still runs and disposes of the static event state.
    void SetUp() override {
        content::Install(engine, data, content::DefaultDataDir());
        game::GameEvents::Init();
        engine::Scene& scene = testutil::LoadEmptyScene(engine, kEmptyScene, "BoxYard");
        const engine::Template* tmpl = engine.templates.Find(GetParam());
        ASSERT_NE(tmpl, nullptr);
        box = scene.Instantiate(*tmpl).GetComponent<game::PuzzleBox>();
        ASSERT_NE(box, nullptr);
        engine.Step(1.0f / 60);
    }
    void TearDown() override { game::GameEvents::Dispose(); }

    // The object a tap from the close view aimed at `target` lands on, the lid taken away.
    engine::GameObject* TapFromCloseView(engine::Vector3 target) {
        // The lid is switched off without a frame being stepped, so physics has to catch up before
        // the ray is cast.
        engine.physics.SyncTransforms();
        const engine::Vector3 eye = box->closerToBoxPos->position();
        // With every layer and triggers included, whatever stands in front of a part becomes the
        // hit, and the caller's comparison fails.
        const auto hit =
            engine.physics.Raycast({eye, engine::math::Normalized(target - eye)}, 20,
                                   engine::LayerMask::Everything(), engine::QueryTriggers::Collide);
        if (!hit || !hit->collider->CompareTag("Interactable"))
            return nullptr;
        return &hit->collider->gameObject();
    }
};

}  // namespace

TEST_P(SeatBoxInterior, SolutionOfTwoToFiveStepsEachAnsweredByItsOwnPart) {
    ASSERT_GE(box->steps.size(), 2u);
    ASSERT_LE(box->steps.size(), 5u);
    // A set drops repeats: three steps sharing two answer objects would leave a size of 2 against
    // 3.
    std::set<engine::GameObject*> answers;
    for (const game::HighjackStep& step : box->steps) {
        // Fatal, because the switch below dereferences the answer.
        ASSERT_NE(step.answerGO.get(), nullptr);
        EXPECT_NE(step.icon, nullptr);
        answers.insert(step.answerGO.get());
        using T = game::HighjackStepType;
        switch (step.type) {
            case T::PressButton:
                EXPECT_NE(step.answerGO->GetComponent<game::HackButton>(), nullptr);
                break;
            case T::FlipSwitch:
                EXPECT_NE(step.answerGO->GetComponent<game::SwitchToggle>(), nullptr);
                break;
            case T::ReplaceFuse:
                EXPECT_NE(step.answerGO->GetComponent<game::Fuses>(), nullptr);
                break;
            default:
                ADD_FAILURE() << "a step no part of these boxes performs";
        }
    }
    EXPECT_EQ(answers.size(), box->steps.size());
}

TEST_P(SeatBoxInterior, EveryPartIsTappableFromTheCloseViewOnceTheLidIsOff) {
    ASSERT_NE(box->closerToBoxPos.get(), nullptr);
    if (box->puzzleBoxLid && box->puzzleBoxLid->lid)
        box->puzzleBoxLid->lid->SetActive(false);
    std::vector<game::HackButton*> buttons;
    std::vector<game::SwitchToggle*> switches;
    std::vector<game::Fuses*> fuses;
    box->gameObject().GetComponentsInChildren(buttons);
    box->gameObject().GetComponentsInChildren(switches);
    box->gameObject().GetComponentsInChildren(fuses);
    // Without this a box with no parts would pass, since the loops below would run zero times.
    EXPECT_FALSE(buttons.empty() && switches.empty() && fuses.empty());
    for (auto* b : buttons)
        EXPECT_EQ(TapFromCloseView(b->touchCollider->bounds().center()), &b->gameObject());
    for (auto* s : switches)
        EXPECT_EQ(TapFromCloseView(s->touchCollider->bounds().center()), &s->gameObject());
    // A fuse is tapped on its old fuse object, not on the object holding the component, and the
    // replacement must still be hidden.
    for (auto* f : fuses) {
        EXPECT_EQ(TapFromCloseView(f->oldFuse->transform().position()), f->oldFuse.get());
        EXPECT_FALSE(f->newFuse->activeSelf());
    }
}

// Nine names times two tests give eighteen cases.
INSTANTIATE_TEST_SUITE_P(SeatBoxInteriors, SeatBoxInterior,
                         ::testing::Values("SeatBoxButtonSwitch", "SeatBoxFuseButton",
                                           "SeatBoxTrio", "SeatBoxDecoy", "SeatBoxJumble3",
                                           "SeatBoxMixed4", "SeatBoxJumble4", "SeatBoxMixed5",
                                           "SeatBoxJumble5"));
