#include <benchmark/benchmark.h>


#include "AllocationCounter.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelReferences.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct Booted {
    content::GameContent data;
    engine::Engine engine{engine::Engine::Options{}};

    Booted() { content::Install(engine, data, content::DefaultDataDir()); }
    ~Booted() { game::GameEvents::Dispose(); }

    // From the start-up scene to the street with the mission open.
    void Boot() {
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
        for (int i = 0; i < 1000; ++i) {
            auto* gm = engine.scenes.FindObjectOfType<game::GameManager>();
            if (gm && gm->lvlRefs) break;
            engine.Step(kDt);
        }
    }
};

// Building the game scene and one street, with every object awake.
void BM_BuildGameAndStreetScenes(benchmark::State& state) {
    Booted game;
    game.Boot();  // the services front exists from here on
    for (auto _ : state) {
        game.engine.scenes.LoadSceneImmediate(content::kGameScene);
        game.engine.scenes.LoadSceneImmediate(content::kFirstStreetScene,
                                              engine::LoadSceneMode::Additive);
        state.PauseTiming();
        game.engine.Step(kDt);  // the first frame: Start of every component
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildGameAndStreetScenes)->Unit(benchmark::kMicrosecond);

// One frame of the street with the mission open and nothing happening.
void BM_IdleFrame(benchmark::State& state) {
    Booted game;
    game.Boot();
    for (int i = 0; i < 120; ++i) game.engine.Step(kDt);  // let the load settle
    const long long before = AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        game.engine.Step(kDt);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
