#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

// A screenful of 300 touch targets over a full-screen backdrop: 10 panels (each with a
// background image and a canvas group) of 29 buttons, each button with a label.
struct ThreeHundredControls {
    engine::Engine engine{engine::Engine::Options{}};
    int clicks = 0;

    ThreeHundredControls() {
        engine.input.SetScreenSize(1080, 1920);
        engine.scenes.registry().Add(0, "Ui", [](engine::Scene&) {});
        engine::Scene& scene = engine.scenes.LoadSceneImmediate(0);
        auto& canvas = scene.CreateGameObject("canvas").AddComponent<engine::Canvas>();
        auto add = [&](engine::Component& parent, const std::string& name, engine::Vector2 at,
                       engine::Vector2 size) -> engine::RectTransform& {
            auto& go = scene.CreateGameObject(name, &parent.transform());
            auto& rt = go.AddComponent<engine::RectTransform>();
            rt.anchorMin = rt.anchorMax = {0, 0};
            rt.pivot = {0, 0};
            rt.sizeDelta = size;
            rt.SetAnchoredPosition(at);
            go.AddComponent<engine::Image>();
            return rt;
        };
        auto& back = add(canvas, "backdrop", {0, 0}, {0, 0});
        back.StretchToParent();
        for (int p = 0; p < 10; ++p) {
            auto& panel = add(canvas, "panel", {20, 40 + 185.0f * p}, {1040, 170});
            panel.gameObject().AddComponent<engine::CanvasGroup>();
            for (int b = 0; b < 29; ++b) {
                auto& button = add(panel, "button", {5 + 35.0f * b, 10}, {30, 150});
                button.gameObject().AddComponent<engine::Button>().onClick.AddListener(
                    [this] { ++clicks; });
                auto& label = scene.CreateGameObject("label", &button.transform());
                label.AddComponent<engine::Text>().text = "GO";
            }
        }
        engine.Step(1.0f / 60);
    }
};

// The top-most target under a point that lies under nothing but the backdrop: every one of
// the 300 controls is tested.
void BM_UiRaycast300Controls(benchmark::State& state) {
    ThreeHundredControls ui;
    const engine::Vector2 gap{1070, 10};
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.engine.ui.Raycast(gap));
    state.counters["targets"] = ui.engine.ui.targetCount();
}
BENCHMARK(BM_UiRaycast300Controls)->Unit(benchmark::kNanosecond);

// Taking the layout of the 300 controls: the once-a-frame walk.
void BM_UiLayout300Controls(benchmark::State& state) {
    ThreeHundredControls ui;
    const long long before = AllocationCount();
    long long n = 0;
    for (auto _ : state) {
        ui.engine.ui.Refresh();
        ++n;
    }
    state.counters["allocs/iter"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(n);
}
BENCHMARK(BM_UiLayout300Controls)->Unit(benchmark::kMicrosecond);

// The UI's share of a frame while a finger drags across the buttons: layout, hit test,
// press tracking and tints.
void BM_UiFrameWithDrag300Controls(benchmark::State& state) {
    ThreeHundredControls ui;
    ui.engine.input.PointerDown({100, 100});
    ui.engine.input.BeginFrame();
    ui.engine.ui.BeforeUpdate();
    const long long before = AllocationCount();
    long long n = 0;
    for (auto _ : state) {
        ui.engine.input.PointerMove({100 + static_cast<float>(n % 800), 100});
        ui.engine.input.BeginFrame();
        ui.engine.ui.BeforeUpdate();
        ++n;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(n);
}
BENCHMARK(BM_UiFrameWithDrag300Controls)->Unit(benchmark::kMicrosecond);

}  // namespace
