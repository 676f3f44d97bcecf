/*
 * Checks when animators advance within an engine frame and which of them the animation system
 * counts. Both tests put animators built on one trigger-driven controller into a scene and step
 * the engine by quarter seconds. One reads the state name from a component's Update and LateUpdate
 * into a journal; the other toggles a component and its object, and reads the count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/OneScene.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// Notes the animator's state as Update and LateUpdate see it.
class Watcher : public Component {
public:
    Watcher(Animator* a, std::vector<std::string>* j) : animator(a), journal(j) {}
    Animator* animator;
    std::vector<std::string>* journal;
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("Late"); }
    void Note(const char* stage) {
        journal->push_back(std::string(stage) + " " +
                           std::string(animator->GetCurrentAnimatorStateInfo(0).name));
    }
};

std::shared_ptr<AnimatorController> Hop() {
    auto c = std::make_shared<AnimatorController>("Hop");
    c->AddTrigger("Hop");
    c->AddState({.name = "Idle", .length = 1.0f});
    c->AddState({.name = "Hop", .length = 1.0f});
    c->AddTransition("Idle", "Hop", {.conditions = {AnimatorCondition::Trigger("Hop")}});
    return c;
}

struct AnimationSystemTest : testutil::OneSceneTest {};

}  // namespace

TEST_F(AnimationSystemTest, AnimatorsMoveBetweenUpdateAndLateUpdate) {
    std::vector<std::string> journal;
    GameObject& go = scene->CreateGameObject("hopper");
    Animator& a = go.AddComponent<Animator>(Hop());
    go.AddComponent<Watcher>(&a, &journal);
    engine.Step(0.25f);
    a.SetTrigger("Hop");
    // The first step has already journalled two Idle lines; dropping them leaves just the frame
    // that takes the trigger.
    journal.clear();
    engine.Step(0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Update Idle", "Late Hop"}));
}

TEST_F(AnimationSystemTest, AnimatorsTakePartWhileEnabledOnAnActiveObject) {
    GameObject& go = scene->CreateGameObject("hopper");
    Animator& a = go.AddComponent<Animator>(Hop());
    GameObject& other = scene->CreateGameObject("other");
    other.AddComponent<Animator>(Hop());
    EXPECT_EQ(engine.animation.animatorCount(), 2);
    a.SetEnabled(false);
    EXPECT_EQ(engine.animation.animatorCount(), 1);
    engine.Step(0.25f);
    // The step of 0.25 s passed the disabled animator by, so its 1 s state has not moved.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    a.SetEnabled(true);
    go.SetActive(false);
    EXPECT_EQ(engine.animation.animatorCount(), 1);
    go.SetActive(true);
    EXPECT_EQ(engine.animation.animatorCount(), 2);
    engine.scenes.Destroy(other);
    // This step carries out the destroy, and is also the first one the re-enabled animator takes
    // part in: 0.25 s of a 1 s state.
    engine.Step(0.25f);
    EXPECT_EQ(engine.animation.animatorCount(), 1);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}
