#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "AllocationCounter.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelReferences.h"
#include "game/hotwire/CablesPuzzle.h"
#include "game/meta/MissionBriefController.h"
#include "tools/autoplay/Autoplayer.h"

namespace {

constexpr float kDt = 1.0f / 60;

// The game with one mission (slim jim door, screwed lid, a box of three hotwire parts, and the
// ignition asked for), played by the autoplay player up to the phase being measured.
struct MissionInPlay {
    content::GameContent data;
    engine::Engine engine{engine::Engine::Options{}};
    tools::Autoplayer player{engine};

    explicit MissionInPlay(game::IgnitionStepType ignition = game::IgnitionStepType::None,
                           const char* carModel = nullptr) {
        game::GameManager::showHome = true;
        game::MissionBriefController::showVIP = false;
        content::Install(engine, data, content::DefaultDataDir());
        engine.input.SetScreenSize(540, 960);
        game::LevelCars m = data.groupA.GetMission(0);
        m.wheelFixStep = game::WheelFixStep::None;
        m.breakInStep = game::BreakInStepType::SlimJim;
        m.openLidStep = game::OpenLidStepType::Screws;
        m.IgnitionStep = ignition;
        m.puzzleBoxPrefab = engine.templates.Find("SeatBoxTrio");
        if (carModel)
            m.car1.car = m.car2.car = engine.templates.Find(carModel);
        data.groupA.carLevels = {m};
        data.groupB.carLevels = {m};
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
    }
    ~MissionInPlay() { game::GameEvents::Dispose(); }

    // Plays on until the player is in `phase` (false after two simulated minutes without).
    bool PlayUntil(const char* phase) {
        bool entered = false;
        for (int i = 0; i < 60 * 120; ++i) {
            if (std::strcmp(player.phaseName(), phase) == 0)
                return true;
            // The missing start screen: what its button would send once the street is in.
            auto* gm = engine.scenes.FindObjectOfType<game::GameManager>();
            if (!entered && i >= 60 && gm && gm->lvlRefs && !player.seen().selected) {
                entered = true;
                game::GameEvents::Publish(game::GameEvents::StartScreenClosed{});
            }
            engine.Step(kDt);
        }
        return false;
    }
};

// One frame of the mission while the autoplay player works the given puzzle: the whole engine
// frame, the puzzle's sequences and the player's own planning.
void MissionFrame(benchmark::State& state, MissionInPlay& game, const char* phase) {
    if (!game.PlayUntil(phase)) {
        state.SkipWithError((std::string("never reached the phase ") + phase).c_str());
        return;
    }
    // The joined ends never start the engine, so that the drag lasts every iteration.
    if (auto* cables = game.engine.scenes.FindObjectOfType<game::CablesPuzzle>())
        cables->falseStarts = std::numeric_limits<std::int32_t>::max();
    const long long before = AllocationCount();
    long long frames = 0;
    long long inPhase = 0;
    for (auto _ : state) {
        game.engine.Step(kDt);
        ++frames;
        inPhase += std::strcmp(game.player.phaseName(), phase) == 0 ? 1 : 0;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
    // Iterations are fixed so that the puzzle is still running for (nearly) all of them.
    state.counters["framesInPhase"] = static_cast<double>(inPhase);
}

void MissionFrame(benchmark::State& state, const char* phase) {
    MissionInPlay game;
    MissionFrame(state, game, phase);
}

void BM_MissionFrameSlimJimSearch(benchmark::State& state) {
    MissionFrame(state, "slim jim");
}
BENCHMARK(BM_MissionFrameSlimJimSearch)->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_MissionFrameScrews(benchmark::State& state) {
    MissionFrame(state, "screws");
}
BENCHMARK(BM_MissionFrameScrews)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The sedan's loom: four cut cables whose ropes simulate while the ends are dragged together.
void BM_MissionFrameCableDrag(benchmark::State& state) {
    MissionInPlay game(game::IgnitionStepType::Wires, "Sedan");
    MissionFrame(state, game, "cable ends");
}
BENCHMARK(BM_MissionFrameCableDrag)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
