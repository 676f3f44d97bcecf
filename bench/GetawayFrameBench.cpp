#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>

#include "AllocationCounter.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelReferences.h"
#include "game/getaway/OutroManager.h"
#include "game/heist/Car.h"
#include "game/meta/MissionBriefController.h"
#include "tools/autoplay/Autoplayer.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kCycleFrames = 6 * 60;  // side, back and front shots of 2 s

// A mission with nothing to beat, won by the autoplay player, which revs the car and lets it
// go; then the player leaves the cash panel open, so the car drives on for as long as measured.
struct GetawayInPlay {
    content::GameContent data;
    engine::Engine engine{engine::Engine::Options{}};
    std::optional<tools::Autoplayer> player;
    game::OutroManager* outro = nullptr;

    GetawayInPlay() {
        game::GameManager::showHome = true;
        game::MissionBriefController::showVIP = false;
        content::Install(engine, data, content::DefaultDataDir());
        engine.input.SetScreenSize(540, 960);
        game::LevelCars m = data.groupA.GetMission(0);
        m.wheelFixStep = game::WheelFixStep::None;
        m.breakInStep = game::BreakInStepType::None;
        m.openLidStep = game::OpenLidStepType::None;
        m.IgnitionStep = game::IgnitionStepType::None;
        m.puzzleBoxPrefab = engine.templates.Find("SeatBoxEmpty");
        data.groupA.carLevels = {m};
        data.groupB.carLevels = {m};
        player.emplace(engine);
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
    }
    ~GetawayInPlay() {
        player.reset();
        game::GameEvents::Dispose();
    }

    // Plays until the car drives off; false after two simulated minutes without.
    bool Drive() {
        bool entered = false;
        for (int i = 0; i < 60 * 120; ++i) {
            auto* gm = engine.scenes.FindObjectOfType<game::GameManager>();
            if (gm && gm->outroManager && gm->outroManager->isMoving) {
                outro = gm->outroManager.get();
                player.reset();
                return true;
            }
            // The missing start screen: what its button would send once the street is in.
            if (!entered && i >= 60 && gm && gm->lvlRefs && !player->seen().selected) {
                entered = true;
                game::GameEvents::Publish(game::GameEvents::StartScreenClosed{});
            }
            engine.Step(kDt);
        }
        return false;
    }
};

// One frame of the drive down the endless street: the car moving, the cameras taking turns,
// the street blocks leaping ahead and the cash panel asked for again at every back shot.
void BM_GetawayDrivingFrame(benchmark::State& state) {
    GetawayInPlay game;
    if (!game.Drive()) {
        state.SkipWithError("the car never drove off");
        return;
    }
    // A whole cycle first, so every camera and block has had its turn once.
    for (int i = 0; i < kCycleFrames; ++i)
        game.engine.Step(kDt);
    const float startZ = game.outro->car->transform().position().z;
    const long long before = AllocationCount();
    long long frames = 0;
    long long allocatingFrames = 0;
    for (auto _ : state) {
        const long long at = AllocationCount();
        game.engine.Step(kDt);
        ++frames;
        allocatingFrames += AllocationCount() != at ? 1 : 0;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
    // The cash panel's refresh at each back shot is the screen's own work, counted apart.
    state.counters["allocatingFrames"] = static_cast<double>(allocatingFrames);
    state.counters["metres"] = game.outro->car->transform().position().z - startZ;
}
BENCHMARK(BM_GetawayDrivingFrame)->Iterations(2 * kCycleFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
