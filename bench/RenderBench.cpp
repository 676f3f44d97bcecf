/*
 * Times one engine step with particle systems and trails alive, and counts the heap allocations it
 * makes. The scene is built once per run from the two benchmark arguments. One closure moves the
 * trails and steps the engine, and it serves both the warm-up and the timed loop, so counting
 * starts from a steady load.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"
#include "engine/platform/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr float kDt = 1.0f / 60;

// A busy effects frame: `systems` looping emitters at a steady 60 particles a second each, and
// `trails` trails driving round in circles.
void BM_EffectsFrame(benchmark::State& state) {
    const int systems = static_cast<int>(state.range(0));
    const int trails = static_cast<int>(state.range(1));
    engine::Engine engine{engine::Engine::Options{}};
    engine.scenes.registry().Add(0, "Effects", [](engine::Scene&) {});
    engine::Scene& scene = engine.scenes.LoadSceneImmediate(0);
    for (int i = 0; i < systems; ++i) {
        auto& ps = scene.CreateGameObject("smoke").AddComponent<engine::ParticleSystem>();
        // 60 a second for 1.5 s settles near 90 live particles, under the cap of 100.
        ps.emissionRate = 60;
        ps.lifetime = 1.5f;
        ps.maxParticles = 100;
        ps.gravityModifier = -0.1f;
    }
    std::vector<engine::Transform*> movers;
    for (int i = 0; i < trails; ++i) {
        auto& trail = scene.CreateGameObject("skid").AddComponent<engine::TrailRenderer>();
        trail.time = 2;
        trail.minVertexDistance = 0.05f;
        movers.push_back(&trail.transform());
    }
    float angle = 0;
    const auto frame = [&] {
        // One radian a second at radius 10 moves the first trail about 0.17 a frame, more than
        // minVertexDistance.
        angle += kDt;
        for (std::size_t i = 0; i < movers.size(); ++i)
            movers[i]->SetPosition(
                {std::cos(angle + static_cast<float>(i)) * 10, 0, std::sin(angle) * 10});
        engine.Step(kDt);
    };
    // 240 frames are 4 s, longer than both the particle lifetime of 1.5 s and the trail time of 2
    // s.
    for (int i = 0; i < 240; ++i)
        frame();  // pools and rings full, every list at its size
    const long long before = AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
    int alive = 0;
    for (auto* ps : engine.render.particleSystems())
        alive += ps->particleCount();
    state.counters["particles"] = alive;
}
BENCHMARK(BM_EffectsFrame)->Args({10, 4})->Args({50, 20})->Unit(benchmark::kMicrosecond);

}  // namespace
