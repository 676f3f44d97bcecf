#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <malloc.h>

#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameEvents.h"
#include "game/core/LevelGroupConfig.h"
#include "game/core/PrefKeys.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelReferences.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/StartScreenController.h"

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 60;

// A night street like the game's: road, pavements and kerbs, two rows of building blocks with
// lit windows, street lamps with point lights, parked cars with contact shadows, a smoking
// exhaust, and a HUD of panels, icons, a bar and labels. About 450 mesh renderers.
struct Street {
    Scene& scene;
    Engine& engine;
    int primitives = 0;

    GameObject& Part(Vector3 at, Vector3 size, Color color, const char* mesh = "Cube",
                     Color emission = {0, 0, 0, 1}, Transform* parent = nullptr) {
        GameObject& go = scene.CreateGameObject("part", parent);
        go.transform().SetLocalPosition(at);
        go.transform().SetLocalScale(size);
        go.AddComponent<MeshFilter>().mesh = engine.render.meshes.Get(mesh);
        Material& m = go.AddComponent<MeshRenderer>().material();
        m.color = color;
        m.emissionColor = emission;
        ++primitives;
        return go;
    }

    void Car(Vector3 at, float yaw, Color paint) {
        GameObject& car = scene.CreateGameObject("car");
        car.transform().SetPosition(at);
        car.transform().SetEulerAngles({0, yaw, 0});
        Transform* t = &car.transform();
        Part({0, 0.55f, 0}, {1.8f, 0.6f, 4.2f}, paint, "Cube", {0, 0, 0, 1}, t);
        Part({0, 1.05f, -0.2f}, {1.5f, 0.5f, 2.1f}, {0.12f, 0.15f, 0.2f, 1}, "Cube", {0, 0, 0, 1},
             t);
        for (const float x : {-0.85f, 0.85f}) {
            for (const float z : {-1.4f, 1.4f}) {
                GameObject& wheel = Part({x, 0.33f, z}, {0.66f, 0.12f, 0.66f},
                                         {0.05f, 0.05f, 0.05f, 1}, "Cylinder", {0, 0, 0, 1}, t);
                wheel.transform().SetLocalEulerAngles({0, 0, 90});
            }
            Part({x * 0.8f, 0.6f, 2.1f}, {0.3f, 0.15f, 0.05f}, {1, 1, 0.8f, 1}, "Cube",
                 {0.9f, 0.9f, 0.7f, 1}, t);
        }
        car.AddComponent<ContactShadow>().size = {2.2f, 4.8f};
    }

    void Build() {
        Part({0, -0.05f, 40}, {8, 0.1f, 110}, {0.16f, 0.16f, 0.18f, 1});
        for (int side : {-1, 1}) {
            const auto s = static_cast<float>(side);
            Part({s * 5.5f, 0.08f, 40}, {3, 0.16f, 110}, {0.42f, 0.42f, 0.45f, 1});
            Part({s * 4.05f, 0.1f, 40}, {0.1f, 0.2f, 110}, {0.6f, 0.6f, 0.6f, 1});
            for (int i = 0; i < 12; ++i) {
                const auto z = static_cast<float>(i) * 9.0f;
                const float h = 6 + static_cast<float>(i * 7 % 5) * 2;
                Part({s * 10, h / 2, z}, {6, h, 8.6f}, {0.3f + 0.04f * (i % 3), 0.28f, 0.3f, 1});
                for (int floor = 0; floor < 3; ++floor) {
                    for (int w = 0; w < 2; ++w) {
                        const bool lit = (i + floor + w) % 3 != 0;
                        Part({s * 6.97f, 2 + 2.5f * static_cast<float>(floor), z - 2 + 4.0f * w},
                             {0.05f, 1.2f, 1.6f}, {0.25f, 0.25f, 0.3f, 1}, "Cube",
                             lit ? Color{0.8f, 0.65f, 0.3f, 1} : Color{0, 0, 0, 1});
                    }
                }
                if (i % 2 == 0) {
                    Part({s * 4.6f, 2, z + 4}, {0.12f, 4, 0.12f}, {0.2f, 0.2f, 0.22f, 1});
                    Part({s * 4.6f, 4.05f, z + 4}, {0.4f, 0.2f, 0.4f}, {1, 0.9f, 0.6f, 1}, "Sphere",
                         {1, 0.85f, 0.5f, 1});
                    GameObject& lamp = scene.CreateGameObject("lamp");
                    lamp.transform().SetPosition({s * 4.4f, 3.8f, z + 4});
                    Light& light = lamp.AddComponent<Light>();
                    light.type = LightType::Point;
                    light.range = 9;
                    light.color = {1, 0.8f, 0.5f, 1};
                }
            }
        }
        const Color paints[] = {{0.7f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.7f, 1},
                                {0.8f, 0.8f, 0.8f, 1}, {0.15f, 0.15f, 0.15f, 1},
                                {0.8f, 0.6f, 0.1f, 1}, {0.2f, 0.5f, 0.3f, 1}};
        for (int i = 0; i < 6; ++i)
            Car({i % 2 ? 2.6f : -2.6f, 0, 6.0f + 9.0f * static_cast<float>(i)},
                i % 2 ? 0.0f : 180.0f, paints[i]);

        GameObject& exhaust = scene.CreateGameObject("exhaust");
        exhaust.transform().SetPosition({2.6f, 0.4f, 3.8f});
        exhaust.transform().SetEulerAngles({180, 0, 0});
        ParticleSystem& smoke = exhaust.AddComponent<ParticleSystem>();
        smoke.startSpeed = 0.8f;
        smoke.lifetime = 1.5f;
        smoke.emissionRate = 40;
        smoke.startSize = 0.3f;
        smoke.endSize = 0.9f;
        smoke.startColor = {0.6f, 0.6f, 0.6f, 0.5f};
        smoke.endColor = {0.6f, 0.6f, 0.6f, 0};

        GameObject& sun = scene.CreateGameObject("moon");
        sun.transform().SetEulerAngles({50, -30, 0});
        Light& moon = sun.AddComponent<Light>();
        moon.color = {0.55f, 0.6f, 0.9f, 1};
        moon.intensity = 0.6f;
        RenderSettings& rs = engine.render.settings;
        rs.ambientLight = {0.22f, 0.24f, 0.32f, 1};
        rs.skyColor = {0.05f, 0.07f, 0.15f, 1};
        rs.fog = true;
        rs.fogMode = FogMode::Linear;
        rs.fogStartDistance = 15;
        rs.fogEndDistance = 90;
        rs.fogColor = rs.skyColor;

        GameObject& eye = scene.CreateGameObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({-1, 1.7f, -4});
        eye.transform().SetEulerAngles({6, 8, 0});
        eye.AddComponent<Camera>();

        Hud();
    }

    void Hud() {
        Canvas& canvas = scene.CreateGameObject("hud").AddComponent<Canvas>();
        auto image = [&](Vector2 anchor, Vector2 at, Vector2 size, Color c,
                         const char* sprite) -> Image& {
            GameObject& go = scene.CreateGameObject("image", &canvas.transform());
            Image& im = go.AddComponent<Image>();
            RectTransform& rt = *im.rectTransform();
            rt.anchorMin = rt.anchorMax = anchor;
            rt.sizeDelta = size;
            rt.SetAnchoredPosition(at);
            im.color = c;
            im.sprite = sprite ? engine.ui.sprites.Find(sprite) : nullptr;
            return im;
        };
        auto label = [&](Vector2 anchor, Vector2 at, Vector2 size, const char* s, float fontSize) {
            GameObject& go = scene.CreateGameObject("label", &canvas.transform());
            Text& t = go.AddComponent<Text>();
            RectTransform& rt = *t.rectTransform();
            rt.anchorMin = rt.anchorMax = anchor;
            rt.sizeDelta = size;
            rt.SetAnchoredPosition(at);
            t.text = s;
            t.fontSize = fontSize;
        };
        image({0.5f, 1}, {0, -110}, {1000, 160}, {0, 0, 0, 0.5f}, "rounded_rect");
        label({0.5f, 1}, {0, -80}, {900, 70}, "STEAL THE RED CAR", 60);
        label({0.5f, 1}, {0, -145}, {900, 50}, "Alarm in 12 s", 36);
        Image& bar = image({0.5f, 0}, {0, 140}, {800, 50}, {0.2f, 0.9f, 0.4f, 1}, "pill");
        bar.type = Image::Type::Filled;
        bar.SetFillAmount(0.6f);
        const char* icons[] = {"coin", "lock", "gear", "star"};
        for (int i = 0; i < 4; ++i) {
            image({0, 0}, {160.0f + 250 * static_cast<float>(i), 300}, {180, 180}, {0, 0, 0, 0.5f},
                  "rounded_rect");
            image({0, 0}, {160.0f + 250 * static_cast<float>(i), 300}, {110, 110},
                  {1, 0.85f, 0.3f, 1}, icons[i]);
        }
        label({1, 1}, {-150, -220}, {260, 60}, "$12,480", 44);
    }
};

// The window as the game opens it (offscreen here), with the renderer attached.
struct Window {
    Engine engine{Engine::Options{}};
    std::unique_ptr<SdlPlatform> platform;
    GlRenderer* renderer = nullptr;

    bool Open(benchmark::State& state, int width, int height, bool multisample = false) {
        try {
            platform = std::make_unique<SdlPlatform>(
                engine, SdlPlatform::Options::Offscreen(width, height));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return false;
        }
        GlRenderer::Options options;
        options.multisampleInSoftware = multisample;
        auto r = std::make_unique<GlRenderer>(platform->gl(), options);
        renderer = r.get();
        platform->SetRenderer(std::move(r));
        return true;
    }
    void Frame() {
        platform->PumpEvents(engine);
        engine.Step(kDt);
        platform->Present(engine);
        platform->gl().Finish();  // the frame is really drawn, not just queued
    }
};

// Processor time of every thread (the rasterizer's workers too) per frame, in ms: steadier
// than the wall clock on a busy machine, where the workers wait for cores.
void ReportCpu(benchmark::State& state, std::clock_t start) {
    state.counters["cpu_ms"] = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC /
                               static_cast<double>(state.iterations());
}

// Resident memory and the heap in use, in MB, as the process stands: all of it, the part that
// is mapped from library files (GL's driver and its shader compiler above all), and the heap
// (our allocations and the driver's mallocs).
void ReportMemory(benchmark::State& state) {
    double total = 0, files = 0;
    if (std::FILE* f = std::fopen("/proc/self/smaps", "r")) {
        char line[512];
        bool file = false;
        while (std::fgets(line, sizeof line, f)) {
            long kb = 0;
            if (std::sscanf(line, "Rss: %ld kB", &kb) == 1) {
                total += static_cast<double>(kb);
                if (file)
                    files += static_cast<double>(kb);
            } else if (std::strchr(line, '-') && std::strchr(line, '-') < std::strchr(line, ' ')) {
                // A mapping's first line: "start-end perms offset dev inode [path]".
                const char* slash = std::strchr(line, '/');
                file = slash != nullptr;
            }
        }
        std::fclose(f);
    }
    state.counters["rss_mb"] = total / 1024.0;
    state.counters["rss_files_mb"] = files / 1024.0;
    state.counters["heap_mb"] = static_cast<double>(mallinfo2().uordblks) / 1048576.0;
}

void Report(benchmark::State& state, std::vector<double>& ms, const RenderStats& stats) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
        return;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["draws"] = stats.drawCalls;
    state.counters["instances"] = stats.meshInstances;
    state.counters["triangles"] = stats.meshTriangles;
    state.counters["ui_quads"] = stats.uiQuads;
    state.counters["samples"] = stats.samples;
}

// Frames of the street at 540×960 on whatever GL the machine has (Mesa's llvmpipe here): the
// engine's frame, drawing and the wait for the drawing to finish. Arguments: multisampling
// (the quality level's antiAliasing, forced on even in software) and whether the world is
// drawn at half resolution.
void BM_StreetFrame(benchmark::State& state) {
    Window w;
    if (!w.Open(state, 540, 960, state.range(0) > 0))
        return;
    w.engine.scenes.registry().Add(0, "Street", [](Scene&) {});
    Scene& scene = w.engine.scenes.LoadSceneImmediate(0);
    Street street{scene, w.engine};
    street.Build();
    QualityLevel level{"Bench", ShadowQuality::All, 40, static_cast<int>(state.range(0)), 4};
    w.engine.render.quality.SetLevels({level}, 0);
    if (state.range(1))
        w.engine.render.quality.SetResolution(270, 480, true);
    for (int i = 0; i < 30; ++i)
        w.Frame();  // meshes uploaded, glyphs baked, smoke going
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    const long long before = AllocationCount();
    const std::clock_t cpu = std::clock();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w.Frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    ReportCpu(state, cpu);
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    Report(state, ms, w.renderer->stats());
    state.counters["primitives"] = street.primitives;
}
BENCHMARK(BM_StreetFrame)
    ->ArgNames({"msaa", "half"})
    ->Args({0, 0})
    ->Args({4, 0})
    ->Args({0, 1})
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Frames of the game itself at 540×960, at a quality level (5, the desktop default, is
// multisampled ×4, which software GL skips unless the argument forces it), in three moments of a
// mission: the first mission's brief over the blurred street (stage 0); the street as the player
// sees it when the brief closes, looking down the road at the car to steal (1: held there by a time
// scale of 0, which stops the walk but not the drawing); the player at the car's door, slim jim in
// hand, with the alarm's timeline and vignette (2); the garage home screen with its crew, lamps
// and top bar (3).
void BM_GameStreetFrame(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(1));
    const bool inPlay = stage == 1 || stage == 2;
    content::GameContent data;
    Window w;
    content::Install(w.engine, data, content::DefaultDataDir());
    w.engine.render.quality.SetQualityLevel(static_cast<int>(state.range(2)));
    if (!w.Open(state, 540, 960, state.range(0) > 0))
        return;
    // A later launch opens on the garage home.
    if (stage == 3)
        game::WritePref(w.engine.prefs(), game::PrefKeys::missionStartOB, 1);
    w.engine.scenes.LoadSceneImmediate(content::kStartupScene);
    game::GameManager* gm = nullptr;
    for (int i = 0; i < 600 && !(gm && gm->lvlRefs); ++i) {
        w.Frame();
        gm = w.engine.scenes.FindObjectOfType<game::GameManager>();
    }
    if (!gm || !gm->lvlRefs) {
        state.SkipWithError("the game did not reach its street");
        return;
    }
    const game::LevelCars mission = gm->cars->GetMission(gm->currentLvl);
    if (stage > 0 && gm->startScreenController)
        gm->startScreenController->gameObject().SetActive(false);
    game::GameEvents::Publish(game::GameEvents::CarSelected{
        mission.car1.car, mission, mission.car1.carColorIndex, mission.car1.carReward});
    if (inPlay) {
        gm->missionBriefController->missionData = mission;
        game::GameEvents::Publish(game::GameEvents::MissionBriefClosed{mission});
    }

    // The brief's blur settles; at the door, the walk ends and the hand has its tool.
    for (int i = 0; i < (stage == 0 ? 30 : stage == 1 ? 5 : 420); ++i)
        w.Frame();
    if (stage == 1)
        w.engine.time.SetTimeScale(0);
    // JOYRIDE_BENCH_SHOT=file.png keeps a picture of the measured frame, to see what was timed.
    if (const char* shot = std::getenv("JOYRIDE_BENCH_SHOT")) {
        w.platform->RequestScreenshot(shot);
        w.Frame();
    }
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    const long long before = AllocationCount();
    const std::clock_t cpu = std::clock();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w.Frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    ReportCpu(state, cpu);
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    Report(state, ms, w.renderer->stats());
    ReportMemory(state);
    w.platform.reset();
    game::GameEvents::Dispose();
}
BENCHMARK(BM_GameStreetFrame)
    ->ArgNames({"msaa_in_software", "stage", "quality"})
    ->Args({0, 0, 5})
    ->Args({1, 0, 5})
    ->Args({0, 1, 5})
    ->Args({0, 2, 5})
    ->Args({0, 3, 5})
    // Each quality level over the brief (blur) and in the street.
    ->ArgsProduct({{0}, {0, 1}, {1, 2, 3, 4}})
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Making the renderer (its programs) and its first frame of the street HUD, glyphs baked.
void BM_RendererFirstFrame(benchmark::State& state) {
    Window w;
    if (!w.Open(state, 540, 960))
        return;
    w.engine.scenes.registry().Add(0, "Street", [](Scene&) {});
    Scene& scene = w.engine.scenes.LoadSceneImmediate(0);
    Street street{scene, w.engine};
    street.Build();
    for (auto _ : state) {
        auto r = std::make_unique<GlRenderer>(w.platform->gl());
        w.renderer = r.get();
        w.platform->SetRenderer(std::move(r));
        w.Frame();
    }
}
BENCHMARK(BM_RendererFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
