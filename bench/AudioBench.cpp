#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <vector>

#include "AllocationCounter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipBuilder.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kDeviceRate = 48000;

// Stands in for a device: asks for stereo at 48 kHz and throws the frames away.
class DiscardingBackend : public engine::AudioBackend {
public:
    engine::AudioFormat format() const override { return {kDeviceRate, 2}; }
    void Submit(std::span<const float> samples) override {
        benchmark::DoNotOptimize(samples.data());
    }
    void OnEvent(const engine::AudioEvent&) override {}
};

// A street's worth of sound: `voices` looping sources at 44.1 kHz (so every voice is
// resampled) on both buses, and a click clip for one-shots.
struct Street {
    engine::Engine engine{engine::Engine::Options{}};
    engine::AudioClipPtr click;
    engine::AudioSource* clicker = nullptr;

    explicit Street(int voices, bool device) {
        if (device)
            engine.audio.SetBackend(std::make_unique<DiscardingBackend>());
        engine.scenes.registry().Add(0, "Street", [](engine::Scene&) {});
        engine::Scene& scene = engine.scenes.LoadSceneImmediate(0);
        engine::ClipBuilder hum;
        hum.Tone(engine::Waveform::Saw, 110.0f, 0.0f, 1.0f, 0.3f).Loop(1.0f);
        const engine::AudioClipPtr loop = hum.Build("hum");
        click = engine::ClipBuilder()
                    .Tone(engine::Waveform::Square, 880.0f, 0.0f, 0.03f)
                    .Build("click");
        for (int i = 0; i < voices; ++i) {
            auto& s = scene.CreateGameObject("Source").AddComponent<engine::AudioSource>();
            s.SetClip(loop);
            s.loop = true;
            s.SetPitch(0.9f + 0.2f * static_cast<float>(i) / static_cast<float>(voices));
            s.outputAudioMixerGroup =
                i % 2 ? engine::AudioMixerGroup::Music : engine::AudioMixerGroup::SFX;
            s.Play();
        }
        clicker = &scene.CreateGameObject("Clicker").AddComponent<engine::AudioSource>();
        // Long enough for the event log to reach its full size.
        for (int i = 0; i < 1100; ++i)
            engine.Step(kDt);
    }
};

// Mixing one 60 Hz frame of stereo output (800 frames) from N voices.
void BM_AudioMixFrame(benchmark::State& state) {
    Street street(static_cast<int>(state.range(0)), false);
    std::vector<float> out(static_cast<std::size_t>(kDeviceRate / 60 * 2));
    const long long before = AllocationCount();
    long long mixes = 0;
    for (auto _ : state) {
        street.engine.audio.Mix(out, {kDeviceRate, 2});
        benchmark::DoNotOptimize(out.data());
        ++mixes;
    }
    state.counters["allocs/mix"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(mixes);
}
BENCHMARK(BM_AudioMixFrame)->Arg(1)->Arg(16)->Arg(48)->Unit(benchmark::kMicrosecond);

// A whole engine frame with N looping voices and a one-shot every frame, through the
// headless backend (clock only) or a device backend (mixed).
void BM_AudioEngineFrame(benchmark::State& state) {
    Street street(static_cast<int>(state.range(0)), state.range(1) != 0);
    const long long before = AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        street.clicker->PlayOneShot(street.click, 0.5f);
        street.engine.Step(kDt);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_AudioEngineFrame)
    ->Args({16, 0})
    ->Args({16, 1})
    ->ArgNames({"voices", "device"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
