/*
 * Times the rope system with four cables whose far ends keep moving, and reports heap allocations
 * per frame. Setup pairs a fixed anchor with a movable one for each cable and keeps the movable
 * transforms. Whole engine steps warm the scene up, then the timed loop moves those transforms and
 * steps the ropes alone.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "engine/platform/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeMeshRenderer.h"
#include "engine/rope/RopeSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace engine;

// The ignition loom: four cut cables, each hanging from the loom to an end that a finger drags
// in a small circle, simulated and re-meshed as one frame of the rope system.
void BM_RopeFourCables(benchmark::State& state) {
    Engine engine{Engine::Options{}};
    engine.scenes.registry().Add(0, "Empty", [](Scene&) {});
    Scene& scene = engine.scenes.LoadSceneImmediate(0);
    std::vector<Transform*> ends;
    for (int i = 0; i < 4; ++i) {
        GameObject& loom = scene.CreateGameObject("Loom");
        loom.transform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
        GameObject& end = scene.CreateGameObject("End");
        end.transform().SetPosition({0.05f * static_cast<float>(i), -0.1f, 0.15f});
        ends.push_back(&end.transform());
        // The anchors differ for each cable, so each gets a template of its own under its own
        // name.
        const Template& t = engine.templates.Add("cable" + std::to_string(i), [&](GameObject& g) {
            Rope& rope = g.AddComponent<Rope>();
            rope.startAnchor = &loom.transform();
            rope.endAnchor = &end.transform();
            // The moving end stays within about 0.22 of its loom (0.2 sideways, 0.1 down), so a
            // cable of 0.3 keeps some slack.
            rope.length = 0.3f;
            rope.segmentCount = 16;
            g.AddComponent<MeshRenderer>();
            g.AddComponent<RopeMeshRenderer>();
        });
        scene.Instantiate(t);
    }
    for (int i = 0; i < 60; ++i)
        engine.Step(1.0f / 60);
    const long long before = AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        // At 0.05 radians a frame, one circle takes about 126 frames.
        const float a = static_cast<float>(frames) * 0.05f;
        for (std::size_t i = 0; i < ends.size(); ++i)
            ends[i]->SetPosition({0.05f * static_cast<float>(i) + 0.05f * std::cos(a), -0.1f,
                                  0.15f + 0.05f * std::sin(a)});
        // Only the rope system is stepped, which keeps the rest of the engine's frame out of the
        // time.
        engine.ropes.Step(1.0f / 60);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_RopeFourCables)->Unit(benchmark::kMicrosecond);

}  // namespace
