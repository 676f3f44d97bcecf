#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"

namespace {

engine::SdlPlatform::Options Offscreen() {
    engine::SdlPlatform::Options o;  // the default 540x960 portrait window
    o.offscreen = true;
    o.maxFrameRate = 0;
    return o;
}

// From nothing to the first frame on screen, as the program starts a window: the engine, the
// game's content, the window with its GL context, sound and rumble, the start-up scene, one
// frame drawn and swapped. Offscreen, so it runs without a display; process start and shared
// library loading come on top (time `joyride --screenshot x.png --frames 1` for those).
void BM_LaunchToFirstPresentedFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        content::GameContent data;
        engine::Engine engine{engine::Engine::Options{}};
        content::Install(engine, data, content::DefaultDataDir());
        {
            engine::SdlPlatform platform(engine, Offscreen());
            engine.scenes.LoadSceneImmediate(content::kStartupScene);
            engine::RunFrames(engine, platform, 1);
            state.PauseTiming();
        }
        game::GameEvents::Dispose();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstPresentedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's own share of a frame at 540x960 with nothing to draw: events, clear, swap. An
// offscreen swap shows nothing and so waits for nothing; Finish makes the clear really happen.
void BM_PresentEmptyFrame(benchmark::State& state) {
    engine::Engine engine{engine::Engine::Options{}};
    engine::SdlPlatform::Options o = Offscreen();
    o.audio = false;
    o.haptics = false;
    engine::SdlPlatform platform(engine, o);
    for (auto _ : state) {
        platform.PumpEvents(engine);
        platform.Present(engine);
        platform.gl().Finish();
    }
}
BENCHMARK(BM_PresentEmptyFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
