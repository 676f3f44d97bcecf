#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelReferences.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/MissionBriefView.h"

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 60;

std::unique_ptr<SdlPlatform> OpenWindow(benchmark::State& state, Engine& engine) {
    try {
        return std::make_unique<SdlPlatform>(engine, SdlPlatform::Options::Offscreen(540, 960));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// Times `frame` over the benchmark's iterations and reports the median and the 99th percentile.
template <typename Frame>
void Measure(benchmark::State& state, Frame&& frame, const GlRenderer& renderer) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    const long long before = AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["draws"] = renderer.stats().drawCalls;
}

// A 540×960 frame of a plain lit world (a few hundred cubes) under one full-window image:
// none (0), a plain tinted one (1: what covering the window costs by itself), or one that
// blurs the frame behind with "_Size" 3 (2). Content-free, so it measures the pass alone.
void BM_BlurPass(benchmark::State& state) {
    Engine engine{Engine::Options{}};
    std::unique_ptr<SdlPlatform> window = OpenWindow(state, engine);
    if (!window)
        return;
    auto owned = std::make_unique<GlRenderer>(window->gl());
    GlRenderer& renderer = *owned;
    window->SetRenderer(std::move(owned));
    engine.scenes.registry().Add(0, "Cubes", [](Scene&) {});
    Scene& scene = engine.scenes.LoadSceneImmediate(0);
    GameObject& eye = scene.CreateGameObject("Main Camera");
    eye.transform().SetPosition({0, 0, -6});
    eye.AddComponent<Camera>().backgroundColor = {0.05f, 0.07f, 0.15f, 1};
    for (int i = 0; i < 300; ++i) {
        GameObject& cube = scene.CreateGameObject("cube");
        cube.transform().SetPosition({static_cast<float>(i % 15) - 7,
                                      static_cast<float>(i / 15) - 10, static_cast<float>(i % 7)});
        cube.transform().SetLocalScale(Vector3(0.6f));
        cube.AddComponent<MeshFilter>().mesh = engine.render.meshes.Get("Cube");
        cube.AddComponent<MeshRenderer>().material().color = {
            0.2f + 0.1f * static_cast<float>(i % 7), 0.4f, 0.6f, 1};
    }
    Canvas& canvas = scene.CreateGameObject("UI").AddComponent<Canvas>();
    if (state.range(0) > 0) {
        GameObject& cover = scene.CreateGameObject("Cover", &canvas.transform());
        Image& image = cover.AddComponent<Image>();
        image.rectTransform()->StretchToParent();
        image.color = {0.62f, 0.66f, 0.82f, state.range(0) == 1 ? 0.5f : 1.0f};
        if (state.range(0) == 2) {
            image.material = std::make_shared<Material>("Blur");
            image.material->uiShader = UiShader::BlurBehind;
            image.material->SetFloat("_Size", 3);
        }
    }
    const auto frame = [&] {
        window->PumpEvents(engine);
        engine.Step(kDt);
        window->Present(engine);
        window->gl().Finish();
    };
    for (int i = 0; i < 20; ++i)
        frame();
    Measure(state, frame, renderer);
}
BENCHMARK(BM_BlurPass)
    ->ArgName("cover")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Frames of the game at 540×960 in the first street with the mission brief open on its first
// message, on whatever GL the machine has (Mesa's llvmpipe here). Argument: the blur behind the
// brief on ("_Size" 3, as the brief leaves it) or off ("_Size" 0: the same screen over the
// sharp street), so the difference is the cost of the blur alone.
void BM_BriefFrame(benchmark::State& state) {
    content::GameContent data;
    Engine engine{Engine::Options{}};
    content::Install(engine, data, content::DefaultDataDir());
    std::unique_ptr<SdlPlatform> window = OpenWindow(state, engine);
    if (!window)
        return;
    auto owned = std::make_unique<GlRenderer>(window->gl());
    GlRenderer& renderer = *owned;
    window->SetRenderer(std::move(owned));
    const auto frame = [&] {
        window->PumpEvents(engine);
        engine.Step(kDt);
        window->Present(engine);
        window->gl().Finish();  // the frame is really drawn, not just queued
    };

    engine.scenes.LoadSceneImmediate(content::kStartupScene);
    game::GameManager* gm = nullptr;
    for (int i = 0; i < 600 && !(gm && gm->lvlRefs); ++i) {
        frame();
        gm = engine.scenes.FindObjectOfType<game::GameManager>();
    }
    if (!gm || !gm->lvlRefs || !gm->missionBriefController) {
        state.SkipWithError("the game did not reach its street");
        return;
    }
    game::MissionBriefController& brief = *gm->missionBriefController;
    brief.GetLevel(0);
    for (int i = 0; i < 150; ++i)
        frame();  // blurred in, first message up, text laid out
    const float size = state.range(0) ? brief.blurValue : 0.0f;
    brief.view->SetBlur(size);
    for (int i = 0; i < 10; ++i)
        frame();

    Measure(state, frame, renderer);
    state.counters["blur"] = brief.view->blur();
    window.reset();
    game::GameEvents::Dispose();
}
BENCHMARK(BM_BriefFrame)
    ->ArgName("blur")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
