/*
 * Puts real button, switch and fuse puzzles, driven by small test animators, onto the answer
 * objects of the hotwire scene. SetUp builds them, lets a frame pass, starts the mission and then
 * clears what was recorded, so a test begins with empty counts. Tap turns a ray hit into a press
 * event, and the puzzles' own events go on from there to the controller. ExpectTapReachesTimeline
 * checks that whole way, for a part that belongs to the solution and for one that doesn't.
 */
#pragma once

#include <memory>
#include <optional>

#include "HotwireScene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/hotwire/Fuses.h"
#include "game/hotwire/HackButton.h"
#include "game/hotwire/SwitchToggle.h"

// State lengths of the test animators, in seconds.
inline constexpr float kPressedLength = 0.3f;
// The Unpressed state plays once for this long and then goes back to Up without a trigger.
inline constexpr float kUnpressedLength = 0.2f;
// Rise loops, so this is the length of one round and not the time until Replace, which waits for
// its trigger.
inline constexpr float kRiseLength = 0.5f;

// The hotwire scene with real step puzzles on its answer objects: A a button, B a switch, C a
// fuse holder, side by side so that a tap from above lands on one of them. Tap goes through a
// ray, as the player's finger does; the box's solution is A, B, C.
class StepPuzzleScene : public HotwireScene {
protected:
    // These pointers refer to components and objects in the scene and are valid from SetUp on.
    game::HackButton* button = nullptr;
    game::SwitchToggle* toggle = nullptr;
    game::Fuses* fuses = nullptr;
    engine::GameObject* oldFuse = nullptr;
    engine::GameObject* newFuse = nullptr;
    engine::GameObject* stray = nullptr;  // another interactable object in the box
    const engine::Template* effect = nullptr;
    // One template serves as the effect of all three puzzles, so this counts their effects
    // together.
    int effectsSpawned = 0;

    void SetUp() override {
        HotwireScene::SetUp();
        effect =
            &engine.templates.Add("TestEffect", [this](engine::GameObject&) { ++effectsSpawned; });
        const auto clip =
            std::make_shared<engine::AudioClip>("Tick", 8000, 1, std::vector<float>(80, 0.0f));

        engine::GameObject& a = *answers[0];
        a.transform().SetLocalPosition({0, 0, 0});
        // The tag and collider go on before the puzzle component, here and for the switch.
        MakeInteractable(a);
        auto& b = a.AddComponent<game::HackButton>();
        b.animator = &a.AddComponent<engine::Animator>(ButtonController());
        b.touchVFX = effect;
        b.touchSFX = &a.AddComponent<engine::AudioSource>();
        button = &b;

        engine::GameObject& s = *answers[1];
        s.transform().SetLocalPosition({1, 0, 0});
        MakeInteractable(s);
        auto& t = s.AddComponent<game::SwitchToggle>();
        t.animator = &s.AddComponent<engine::Animator>(SwitchController());
        t.touchVFX = effect;
        t.touchSFX = &s.AddComponent<engine::AudioSource>();
        t.clips = {clip, clip};
        toggle = &t;

        engine::GameObject& h = *answers[2];
        h.transform().SetLocalPosition({2, 0, 0});
        // The holder gets no tag or collider of its own; what a finger can hit are the two fuses
        // below it.
        auto& f = h.AddComponent<game::Fuses>();
        oldFuse = &scene->CreateGameObject("OldFuse", &h.transform());
        MakeInteractable(*oldFuse);
        oldFuse->AddComponent<engine::Rigidbody>();
        newFuse = &scene->CreateGameObject("NewFuse", &h.transform());
        MakeInteractable(*newFuse);
        f.newFuseAnimator = &newFuse->AddComponent<engine::Animator>(NewFuseController());
        // Both fuses sit at the same spot, so the new one starts inactive and a tap there meets
        // the old one.
        newFuse->SetActive(false);
        f.oldFuse = oldFuse;
        f.newFuse = newFuse;
        f.fuseRemoveVFX = effect;
        f.fusePlaceVFX = effect;
        f.fuseSFX = &h.AddComponent<engine::AudioSource>();
        f.clips = {clip, clip};
        fuses = &f;

        // Has the tag and collider but no puzzle, so a tap gets through and the puzzles must tell
        // that it isn't meant for them.
        stray = answers[3];
        stray->transform().SetLocalPosition({3, 0, 0});
        MakeInteractable(*stray);

        Step(1);  // the puzzles subscribe in Start
        StartMission(120);
        // Drops what was recorded while the scene was set up and the mission started.
        haptics().Clear();
        heard.clear();
    }

    // Casting to a reference throws std::bad_cast if the engine has a different backend, instead
    // of giving a null to be checked.
    engine::RecordingHapticsBackend& haptics() {
        return dynamic_cast<engine::RecordingHapticsBackend&>(engine.haptics.backend());
    }
    int Felt(engine::HapticKind kind) { return haptics().Count(kind); }

    // A finger coming down from above at x; true when it hit an interactable part.
    bool Tap(float x) {
        // Brings the colliders up to date with transforms moved since the last physics step;
        // otherwise the ray could meet them at their old places.
        engine.physics.SyncTransforms();
        // Starts at height 5 and points straight down for 20 units, well past the parts at height
        // 0.
        const auto hit = engine.physics.Raycast({{x, 5, 0}, {0, -1, 0}}, 20);
        if (!hit || !hit->collider->CompareTag("Interactable"))
            return false;
        // Carries the object that was hit, which for the fuses is the fuse itself and not its
        // holder.
        game::GameEvents::Publish(
            game::GameEvents::InteractablePressed{&hit->collider->gameObject()});
        return true;
    }
    // These have to match the positions set in SetUp. The boxes are 0.5 wide and 1 apart, so a ray
    // at one of them can't touch the next.
    static constexpr float kButtonX = 0, kSwitchX = 1, kFuseX = 2, kStrayX = 3;

    // Goes straight to the controller's penalty, which gives tests a reset without having to play
    // a wrong step.
    void WrongAnswer() { controller->WrongAnswerPenalty(game::PenaltyType::Medium); }

    // A tap on the part at x, with the part's step either the solution's first step or left
    // out of the solution: the first is queued and selects its icon, the second costs five
    // seconds and resets every puzzle.
    void ExpectTapReachesTimeline(float x, std::size_t solutionIndex, bool inSolution) {
        // A copy, because both branches below change the list it comes from.
        const game::HighjackStep step = box->steps[solutionIndex];
        if (!inSolution) {
            // Leaves the other two steps in place, so the tapped part is one the solution doesn't
            // contain.
            box->steps.erase(box->steps.begin() + static_cast<std::ptrdiff_t>(solutionIndex));
            controller->Init(car, box);
        } else {
            // As the single step it is also the first, so the tap is right at once, whichever part
            // is being tested.
            box->steps = {step};
            controller->Init(car, box);
        }
        controller->StartHighJack();  // at the box: the mission is under way
        // No frame runs between here and the checks, so the alarm clock stands still and exact
        // comparison works: unchanged for a right step, exactly 5 less for a wrong one.
        const float before = car->alarmTime;
        ASSERT_TRUE(Tap(x));
        if (inSolution) {
            ASSERT_EQ(controller->queuedSteps.size(), 1u);
            EXPECT_TRUE(controller->queuedSteps[0].SameStepAs(step));
            EXPECT_TRUE(box->steps[0].view->isSelected);
            EXPECT_EQ(Count("Reset"), 0);
            EXPECT_EQ(car->alarmTime, before);
        } else {
            EXPECT_TRUE(controller->queuedSteps.empty());
            EXPECT_EQ(Count("Reset"), 1);
            EXPECT_EQ(car->alarmTime, before - 5);
            for (const auto& s : box->steps)
                EXPECT_FALSE(s.view->isSelected);
        }
    }

private:
    static void MakeInteractable(engine::GameObject& go) {
        go.SetTag("Interactable");
        go.AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    }
    // Up waits for the Pressed trigger, and Pressed loops until the Unpressed trigger comes.
    // States and triggers share names here, but a transition is set off by the trigger.
    static engine::AnimatorControllerPtr ButtonController() {
        auto c = std::make_shared<engine::AnimatorController>("TestButton");
        c->AddTrigger("Pressed");
        c->AddTrigger("Unpressed");
        c->AddState({.name = "Up", .length = 1, .loop = true});
        c->AddState({.name = "Pressed", .length = kPressedLength, .loop = true});
        c->AddState({.name = "Unpressed", .length = kUnpressedLength});
        c->AddTransition("Up", "Pressed",
                         {.conditions = {engine::AnimatorCondition::Trigger("Pressed")}});
        c->AddTransition("Pressed", "Unpressed",
                         {.conditions = {engine::AnimatorCondition::Trigger("Unpressed")}});
        c->AddTransition("Unpressed", "Up", {.hasExitTime = true});
        return c;
    }
    // One bool drives both directions, so the animator follows the value and clearing it is enough
    // to bring the switch back.
    static engine::AnimatorControllerPtr SwitchController() {
        auto c = std::make_shared<engine::AnimatorController>("TestSwitch");
        c->AddBool("State");
        c->AddState({.name = "Off", .length = 1, .loop = true});
        c->AddState({.name = "On", .length = 1, .loop = true});
        c->AddTransition("Off", "On",
                         {.conditions = {engine::AnimatorCondition::Bool("State", true)}});
        c->AddTransition("On", "Off",
                         {.conditions = {engine::AnimatorCondition::Bool("State", false)}});
        return c;
    }
    // Runs one way, from Hidden through Rise to Replace; no transition leaves Replace or leads
    // back to Hidden.
    static engine::AnimatorControllerPtr NewFuseController() {
        auto c = std::make_shared<engine::AnimatorController>("TestNewFuse");
        c->AddTrigger("Rise");
        c->AddTrigger("Replace");
        c->AddState({.name = "Hidden", .length = 1, .loop = true});
        c->AddState({.name = "Rise", .length = kRiseLength, .loop = true});
        c->AddState({.name = "Replace", .length = 0.3f});
        c->AddTransition("Hidden", "Rise",
                         {.conditions = {engine::AnimatorCondition::Trigger("Rise")}});
        c->AddTransition("Rise", "Replace",
                         {.conditions = {engine::AnimatorCondition::Trigger("Replace")}});
        return c;
    }
};
