#include <cmath>
#include <vector>

#include "content/audio/ClipSets.h"
#include "content/audio/GameClips.h"
#include "content/audio/SoundKit.h"
#include "engine/audio/ClipBuilder.h"
#include "engine/audio/Envelope.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"

namespace content {

namespace {

using engine::ClipBuilder;
using engine::Waveform;
using sound::kEffectRate;
using sound::Noise;
using sound::Ping;

// An engine note: firing pulses at `fromHz` moving to `toHz` (exponentially) over `seconds`.
// Each pulse is a rounded burst, so the sum has the uneven low harmonics of a motor; a touch of
// rough noise rides on each pulse. Whole pulses only, so a steady note loops without a seam.
engine::AudioClip Motor(float fromHz, float toHz, float seconds, float roughness,
                        std::uint64_t seed) {
    const auto count = static_cast<std::size_t>(std::lround(seconds * kEffectRate));
    std::vector<float> out(count);
    engine::Random random(seed);
    const double glide = std::log(static_cast<double>(toHz) / fromHz) / seconds;
    double phase = 0.0;
    float grit = 0.0f;
    float noise = 0.0f;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kEffectRate;
        const auto p = static_cast<float>(phase);
        // A half-sine pulse over the first part of each firing cycle, silence after it.
        const float pulse = p < 0.4f ? std::sin(engine::math::kPi * p / 0.4f) : 0.0f;
        noise += 0.2f * (random.Range(-1.0f, 1.0f) - noise);
        out[n] = pulse * (0.8f + grit) + roughness * pulse * noise;
        phase += fromHz * std::exp(glide * t) / kEffectRate;
        if (phase >= 1.0) {
            phase -= 1.0;
            // Cylinders never fire quite alike.
            grit = random.Range(-0.15f, 0.15f);
        }
    }
    // Take out the offset the one-sided pulses leave behind.
    double mean = 0.0;
    for (float x : out)
        mean += x;
    mean /= static_cast<double>(count);
    for (float& x : out)
        x -= static_cast<float>(mean);
    return engine::AudioClip("motor", kEffectRate, 1, std::move(out));
}

}  // namespace

void BuildVehicleClips(GameClips& clips) {
    {
        // The snip, a metallic ring from the blades, and a spark on the live wire.
        ClipBuilder b(kEffectRate, 91);
        b.Mix(Noise(kEffectRate, 50, {0.03f, 0.0005f, 0.006f, 3000.0f, 14000.0f, 0.0f}), 0.0f,
              1.0f);
        b.Mix(Ping(kEffectRate, 2500.0f, 0.15f, 0.02f), 0.0f, 0.4f);
        b.Mix(Ping(kEffectRate, 3700.0f, 0.1f, 0.015f), 0.0f, 0.25f);
        sound::Click(b, 0.0f, 0.5f, 600.0f, 51);
        clips.cableCut = sound::Finish(b, "cableCut", 0.7f);
    }
    {
        ClipBuilder b(kEffectRate, 92);
        engine::Random random(52);
        for (int i = 0; i < 24; ++i)
            b.Mix(Noise(kEffectRate, 60 + static_cast<std::uint64_t>(i),
                        {0.01f, 0.0005f, 0.003f, 2000.0f, 14000.0f, 0.0f}),
                  0.3f * random.Value() * random.Value(), random.Range(0.3f, 1.0f));
        b.Glide(Waveform::Square, 180.0f, 80.0f, 0.0f, 0.15f, 0.08f, {0.002f, 0.15f, 0.0f, 0.02f});
        clips.cableSpark = sound::Finish(b, "cableSpark", 0.65f);
    }
    {
        // The starter grinding for a moment, the engine catching with a rising roar, then
        // settling to idle.
        ClipBuilder b(kEffectRate, 93);
        for (int i = 0; i < 6; ++i) {
            const float at = 0.11f * static_cast<float>(i);
            b.Mix(Noise(kEffectRate, 70 + static_cast<std::uint64_t>(i),
                        {0.09f, 0.01f, 0.04f, 150.0f, 1200.0f, 0.0f}),
                  at, 0.4f);
            b.Mix(Ping(kEffectRate, 90.0f, 0.09f, 0.03f, 70.0f), at, 0.3f);
        }
        b.Mix(Motor(20.0f, 60.0f, 0.45f, 0.5f, 71), 0.66f, 0.7f);
        b.Mix(Motor(60.0f, 28.0f, 0.9f, 0.4f, 72), 1.11f, 0.55f);
        clips.engineStart = sound::Finish(b, "engineStart", 0.8f);
    }
    {
        // 30 pulses a second for exactly one second: whole cycles, so the purr loops cleanly.
        ClipBuilder b(kEffectRate, 94);
        b.Mix(Motor(30.0f, 30.0f, 1.0f, 0.35f, 73), 0.0f);
        clips.engineIdle = sound::Finish(b, "engineIdle", 0.5f);
    }
    {
        ClipBuilder b(kEffectRate, 95);
        b.Mix(Motor(32.0f, 95.0f, 0.45f, 0.45f, 74), 0.0f);
        b.Mix(Motor(95.0f, 40.0f, 0.55f, 0.4f, 75), 0.45f, 0.9f);
        clips.engineRev = sound::Finish(b, "engineRev", 0.8f);
    }
    {
        // Full throttle with the tyres screeching as they bite.
        ClipBuilder b(kEffectRate, 96);
        b.Mix(Motor(50.0f, 120.0f, 1.5f, 0.5f, 76), 0.0f);
        b.Mix(Noise(kEffectRate, 77, {1.0f, 0.05f, 0.35f, 1500.0f, 5000.0f, 0.0f}), 0.05f, 0.4f);
        b.Glide(Waveform::Triangle, 1900.0f, 1700.0f, 0.05f, 0.7f, 0.08f,
                {0.05f, 0.3f, 0.4f, 0.3f});
        clips.engineLaunch = sound::Finish(b, "engineLaunch", 0.85f);
    }
    {
        // A quiet garage at night: room tone, a mains hum, a drip now and then.
        ClipBuilder b(kEffectRate, 97);
        constexpr float kLength = 6.0f;
        b.Mix(sound::SteadyNoise(kEffectRate, 78, kLength, 40.0f, 500.0f, 0.5f), 0.0f, 0.5f);
        // 60 and 120 Hz run whole cycles in six seconds; the tone fills the loop exactly.
        b.Tone(Waveform::Sine, 60.0f, 0.0f, kLength, 0.05f, {0.0f, 0.0f, 1.0f, 0.0f});
        b.Tone(Waveform::Sine, 120.0f, 0.0f, kLength, 0.025f, {0.0f, 0.0f, 1.0f, 0.0f});
        b.Mix(Ping(kEffectRate, 1450.0f, 0.3f, 0.05f, 1900.0f), 1.3f, 0.08f);
        b.Mix(Ping(kEffectRate, 1300.0f, 0.3f, 0.05f, 1750.0f), 4.1f, 0.06f);
        b.Loop(kLength);
        clips.garageAmbience = sound::Finish(b, "garageAmbience", 0.3f);
    }
}

}  // namespace content
