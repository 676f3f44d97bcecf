/*
 * Computes the raw sounds that the clip builders layer. Ping, Noise and Kick fill a mono float
 * buffer sample by sample; Snare, HiHat, SteadyNoise and Click are made from Ping and Noise. Click
 * and Pad write straight into the caller's builder, while the others return a clip to be mixed.
 * Nothing is kept between calls and noise comes from a seed, so equal arguments give equal
 * samples. Finish must come after the last layer, because it scales what has been mixed so far.
 */
#include "content/audio/SoundKit.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Envelope.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"

namespace content::sound {

namespace {

// Rounds to the nearest frame: 0.002 s at 44100 is 88.2, so 88. Seconds must not be negative, as
// the result is unsigned.
std::size_t Frames(int rate, float seconds) {
    return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * rate));
}

engine::AudioClip MakeClip(int rate, std::vector<float> samples) {
    return engine::AudioClip("piece", rate, 1, std::move(samples));
}

constexpr double kTwoPi = 6.283185307179586;

// Coefficient of a one-pole low-pass at `hz`.
float PoleFor(float hz, int rate) {
    // The share of the gap to the input that the filter closes per sample, from 0 to just under 1:
    // 8000 Hz at 44100 gives about 0.68.
    return 1.0f - std::exp(-2.0f * engine::math::kPi * hz / static_cast<float>(rate));
}

}  // namespace

engine::AudioClip Ping(int rate, float hz, float seconds, float tau, float hzEnd) {
    const std::size_t count = Frames(rate, seconds);
    std::vector<float> out(count);
    const double dt = 1.0 / rate;
    // Exponential glide and decay as a factor per sample, so no exp runs in the loop.
    const double glide = hzEnd > 0.0f ? std::exp(std::log(hzEnd / hz) / seconds * dt) : 1.0;
    const double decay = std::exp(-dt / tau);
    const std::size_t fadeIn = std::max<std::size_t>(1, Frames(rate, 0.002f));
    // Phase counts cycles, not radians, and is summed from a changing step so the glide stays
    // continuous. Subtracting 1 once is enough to wrap it while the pitch stays below the sample
    // rate.
    double step = hz * dt;
    double phase = 0.0;
    double gain = 1.0;
    for (std::size_t n = 0; n < count; ++n) {
        // A 2 ms fade-in keeps the start from clicking.
        const double in = n < fadeIn ? static_cast<double>(n) / static_cast<double>(fadeIn) : 1.0;
        out[n] = static_cast<float>(std::sin(kTwoPi * phase) * gain * in);
        phase += step;
        if (phase >= 1.0)
            phase -= 1.0;
        step *= glide;
        gain *= decay;
    }
    // The last few milliseconds fade out so a cut-short tail does not click either.
    const std::size_t tail = std::min(count, Frames(rate, 0.004f));
    // Counts back from the end, so the last sample becomes exactly zero. A clip shorter than 4 ms
    // fades over its whole length.
    for (std::size_t i = 0; i < tail; ++i)
        out[count - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
    return MakeClip(rate, std::move(out));
}

engine::AudioClip Noise(int rate, std::uint64_t seed, const NoiseShape& shape) {
    const std::size_t count = Frames(rate, shape.seconds);
    std::vector<float> out(count);
    engine::Random random(seed);
    const float decay = std::exp(-1.0f / (shape.tau * static_cast<float>(rate)));
    // At least one frame, since the ramp below divides by it and an attack of 0 is allowed.
    const float attackFrames = std::max(1.0f, shape.attack * static_cast<float>(rate));
    const float lowPole = shape.lowCut > 0.0f ? PoleFor(shape.lowCut, rate) : 0.0f;
    float low = 0.0f;   // the low-pass state
    float bass = 0.0f;  // the running lows taken out for the high-pass
    float gain = 1.0f;
    const bool sweeps = shape.highCutEnd > 0.0f;
    float pole = PoleFor(shape.highCut, rate);
    for (std::size_t n = 0; n < count; ++n) {
        // A sweep moves the cut-off every 32 samples; a still one never does.
        if (sweeps && n % 32 == 0) {
            const float along = static_cast<float>(n) / static_cast<float>(count);
            pole = PoleFor(shape.highCut + (shape.highCutEnd - shape.highCut) * along, rate);
        }
        // The low-pass follows white noise, then a second, slower one follows its output.
        // Subtracting that leaves the band between lowCut and highCut.
        low += pole * (random.Range(-1.0f, 1.0f) - low);
        bass += lowPole * (low - bass);
        const float x = shape.lowCut > 0.0f ? low - bass : low;
        const float in = std::min(1.0f, static_cast<float>(n) / attackFrames);
        out[n] = x * in * gain;
        if (static_cast<float>(n) >= attackFrames)
            gain *= decay;
    }
    return MakeClip(rate, std::move(out));
}

engine::AudioClip SteadyNoise(int rate, std::uint64_t seed, float seconds, float lowCut,
                              float highCut, float wobble) {
    const float fade = std::min(0.25f, seconds * 0.25f);
    // The huge tau makes the decay factor round to exactly 1, so the level holds. The extra fade
    // seconds are the material for the crossfade.
    NoiseShape shape{seconds + fade, 0.0f, 1e9f, lowCut, highCut, 0.0f};
    engine::AudioClip raw = Noise(rate, seed, shape);
    std::vector<float> samples = raw.samples();
    const std::size_t loop = Frames(rate, seconds);
    const std::size_t fadeFrames = samples.size() - loop;
    // Whole cycles of the sway per loop, so it lines up at the seam.
    const float cycles = std::max(1.0f, std::round(wobble * seconds));
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const float t = static_cast<float>(n) / static_cast<float>(rate);
        // Sways between 0.7 and 1.0. A wobble of 0.5 Hz over 6 s gives 3 cycles, and the tail
        // repeats the sway of the start.
        samples[n] *= 0.85f + 0.15f * std::sin(2.0f * engine::math::kPi * cycles * t / seconds);
    }
    // Equal-power crossfade: the tail fades out over the start as the start fades in.
    for (std::size_t i = 0; i < fadeFrames; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(fadeFrames);
        const float in = std::sin(0.5f * engine::math::kPi * x);
        const float out = std::cos(0.5f * engine::math::kPi * x);
        // At i = 0 this is purely samples[loop], the natural successor of the last sample kept, so
        // the wrap has no jump. The fade is at most a quarter of the loop, so the tail is read
        // before anything overwrites it.
        samples[i] = samples[i] * in + samples[loop + i] * out;
    }
    samples.resize(loop);
    return MakeClip(rate, std::move(samples));
}

void Click(engine::ClipBuilder& b, float at, float volume, float bodyHz, std::uint64_t seed) {
    const int rate = b.sampleRate();
    b.Mix(Noise(rate, seed, {0.012f, 0.0005f, 0.002f, 2500.0f, 12000.0f, 0.0f}), at, volume * 1.6f);
    b.Mix(Ping(rate, bodyHz, 0.05f, 0.012f, bodyHz * 0.8f), at, volume * 0.7f);
}

engine::AudioClip Kick(int rate, float punch) {
    const std::size_t count = Frames(rate, 0.35f);
    std::vector<float> out(count);
    double phase = 0.0;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / rate;
        // The pitch drops fast from a knock to a low thud, the body dies away more slowly.
        const double hz = 45.0 + 100.0 * std::exp(-t / 0.03);
        const double body = std::exp(-t / 0.11);
        const double knock = punch * std::exp(-t / 0.006);
        const double in = t < 0.001 ? t / 0.001 : 1.0;
        out[n] = static_cast<float>(
            in * (std::sin(kTwoPi * phase) * body + 0.3 * knock * std::sin(3.0 * kTwoPi * phase)));
        // Summing the phase keeps the wave continuous while the pitch falls from 145 towards 45
        // Hz; punch affects only the brief third-harmonic knock.
        phase += hz / rate;
    }
    return MakeClip(rate, std::move(out));
}

engine::AudioClip Snare(int rate, float brightness) {
    engine::ClipBuilder b(rate);
    // Brightness 0 puts the cut-off at 3000 Hz and 1 puts it at 9000.
    b.Mix(Noise(rate, 7, {0.25f, 0.002f, 0.07f, 900.0f, 3000.0f + 6000.0f * brightness, 0.0f}), 0,
          0.9f);
    b.Mix(Ping(rate, 190.0f, 0.15f, 0.04f, 160.0f), 0, 0.5f);
    const engine::AudioClipPtr hit = b.Build("snare");
    return *hit;
}

engine::AudioClip HiHat(int rate, float seconds) {
    return Noise(rate, 11, {seconds, 0.0005f, seconds * 0.3f, 6000.0f, 10000.0f, 0.0f});
}

void Pad(engine::ClipBuilder& b, std::span<const int> midiNotes, float start, float duration,
         float volume) {
    const engine::Envelope soft{0.35f, 0.6f, 0.75f, 0.6f};
    for (int note : midiNotes) {
        const float hz = Hz(note);
        // The two voices sit 0.5 percent apart: for 440 Hz, 439.1 and 441.3, which beat slowly
        // about twice a second.
        b.Tone(engine::Waveform::Sine, hz * 0.998f, start, duration, volume, soft);
        b.Tone(engine::Waveform::Triangle, hz * 1.003f, start, duration, volume * 0.35f, soft);
    }
}

engine::AudioClipPtr Finish(engine::ClipBuilder& b, const char* name, float peak) {
    b.Normalize(peak);
    return b.Build(name);
}

}  // namespace content::sound
