/*
 * Measures the time and heap allocations of one engine step over a scene of animated cars.
 * Swinging builds one controller that all the animators share, and the benchmark gives each car
 * the child objects its clip moves. The engine is stepped for a while before the allocation count
 * is first read, so start-up work stays out of the result.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace engine;

// Sits on the same object as the Animator, so that clip events have a receiver; its handler only
// adds one, to keep its own cost small.
class Counter : public Component, public AnimationEventReceiver {
public:
    long events = 0;
    void OnAnimationEvent(std::string_view) override { ++events; }
};

// A door that swings open and shut on a loop with an event each way, and a trigger that
// knocks it back to its start.
std::shared_ptr<const AnimatorController> Swinging() {
    auto clip = std::make_shared<AnimationClip>("Swing", 1.0f);
    clip->AddEulerTrack("Door", {{0.0f, {0, 0, 0}}, {0.5f, {0, 90, 0}}, {1.0f, {0, 0, 0}}});
    // Track paths are relative to the object with the Animator and must match the names of the
    // children created in the benchmark.
    clip->AddPositionTrack("Door/Handle", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0.1f, 0}}});
    auto c = std::make_shared<AnimatorController>("Swinging");
    c->AddTrigger("Knock");
    c->AddState({.name = "Swing",
                 .loop = true,
                 .clip = clip,
                 .events = {{0.25f, "Open"}, {0.75f, "Shut"}}});
    // Swing is the only state, so a knock leads from Swing to Swing; without permission to enter
    // itself the trigger could not restart it.
    c->AddAnyStateTransition("Swing", {.conditions = {AnimatorCondition::Trigger("Knock")},
                                       .canTransitionToSelf = true});
    return c;
}

// One frame of `state.range(0)` playing animators, a tenth of them knocked back each frame.
void BM_AnimatorFrame(benchmark::State& state) {
    Engine engine{Engine::Options{}};
    engine.scenes.registry().Add(0, "Empty", [](Scene&) {});
    Scene& scene = engine.scenes.LoadSceneImmediate(0);
    const auto controller = Swinging();
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& car = scene.CreateGameObject("Car");
        GameObject& door = scene.CreateGameObject("Door", &car.transform());
        scene.CreateGameObject("Handle", &door.transform());
        car.AddComponent<Counter>();
        animators.push_back(&car.AddComponent<Animator>(controller));
    }
    // 120 steps of 1/60 s are two seconds, or two full loops of the one-second clip.
    for (int i = 0; i < 120; ++i)
        engine.Step(1.0f / 60);
    const long long before = AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        // The starting index moves on by one each frame: with 100 animators, frame 3 knocks 3, 13,
        // up to 93, and frame 13 knocks the same ten again.
        for (std::size_t i = static_cast<std::size_t>(frames % 10); i < animators.size(); i += 10)
            animators[i]->SetTrigger("Knock");
        engine.Step(1.0f / 60);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
    // An item is one animator for one frame, so runs with 100 and 1000 animators can be compared
    // by their rate.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
