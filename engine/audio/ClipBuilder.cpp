/*
 * Builds a mono clip by adding sound into one growing float buffer at the builder's sample rate.
 * Tone, Glide and Sequence all go through Synthesise, while Mix resamples an existing clip and
 * Append is a Mix at the current end. Reach lengthens the buffer before anything is written to it.
 * Loop and Normalize rework what is there at the time of the call, so they belong after the
 * additions they should cover. Samples may exceed 1 until Build clamps its copy.
 */
#include "engine/audio/ClipBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Math.h"

namespace engine {

namespace {

void Require(bool ok, const char* what) {
    if (!ok)
        throw std::invalid_argument(std::string("clip builder: ") + what);
}

// One cycle of each periodic wave, phase in [0, 1).
float Periodic(Waveform wave, double phase) {
    const auto p = static_cast<float>(phase);
    switch (wave) {
        case Waveform::Sine:
            return std::sin(2.0f * math::kPi * p);
        case Waveform::Square:
            return p < 0.5f ? 1.0f : -1.0f;
        case Waveform::Saw:
            // Rises from 0 to 1 over the first half, jumps to -1 and climbs back to 0: phase 0.75
            // gives -0.5.
            return p < 0.5f ? 2.0f * p : 2.0f * p - 2.0f;
        case Waveform::Triangle:
            return p < 0.25f ? 4.0f * p : p < 0.75f ? 2.0f - 4.0f * p : 4.0f * p - 4.0f;
        // Synthesise holds the noise level itself and does not ask for it here.
        case Waveform::Noise:
            break;
    }
    return 0.0f;
}

}  // namespace

ClipBuilder::ClipBuilder(int sampleRate, std::uint64_t noiseSeed)
    : sampleRate_(sampleRate), noise_(noiseSeed) {
    Require(sampleRate > 0, "sample rate must be above 0");
}

float ClipBuilder::MidiToFrequency(int note) {
    // Twelve notes double the frequency: note 81 is 12 above 69 and gives 880 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// Rounds to the nearest frame. Callers reject negative times first, as the cast would turn a
// negative count into a huge one.
std::size_t ClipBuilder::FrameAt(float seconds) const {
    return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * sampleRate_));
}

// Only ever lengthens the buffer, so an addition in the middle keeps what lies after it.
void ClipBuilder::Reach(std::size_t frames) {
    if (samples_.size() < frames)
        samples_.resize(frames, 0.0f);
}

float ClipBuilder::length() const {
    return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

ClipBuilder& ClipBuilder::Tone(Waveform wave, float frequency, float start, float duration,
                               float volume, const Envelope& envelope) {
    Synthesise(wave, frequency, frequency, start, duration, volume, envelope);
    return *this;
}

ClipBuilder& ClipBuilder::Glide(Waveform wave, float fromFrequency, float toFrequency, float start,
                                float duration, float volume, const Envelope& envelope) {
    Synthesise(wave, fromFrequency, toFrequency, start, duration, volume, envelope);
    return *this;
}

ClipBuilder& ClipBuilder::Sequence(Waveform wave, std::span<const Note> notes,
                                   const Envelope& envelope) {
    for (const Note& n : notes)
        Synthesise(wave, n.frequency, n.frequency, n.start, n.duration, n.volume, envelope);
    return *this;
}

void ClipBuilder::Synthesise(Waveform wave, float from, float to, float start, float duration,
                             float volume, const Envelope& envelope) {
    Require(from > 0.0f && to > 0.0f, "frequencies must be above 0");
    Require(start >= 0.0f && duration >= 0.0f, "start and duration must not be negative");
    const std::size_t first = FrameAt(start);
    // The count includes the release tail, so the buffer reaches past start + duration.
    const std::size_t count = FrameAt(envelope.Length(duration));
    Reach(first + count);
    const double rate = sampleRate_;
    // Phase is summed frame by frame because the frequency may change; computing it as frequency ×
    // time would bend a glide's pitch wrongly.
    double phase = 0.0;
    // Only noise draws from the generator, so adding other waves leaves later noise unchanged.
    float held = wave == Waveform::Noise ? noise_.Range(-1.0f, 1.0f) : 0.0f;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / rate;
        // Stops at 1 so the release tail keeps the final pitch: a glide from 200 to 400 Hz over 1
        // s is at 300 after 0.5 s and still at 400 after 1.2 s. A zero duration uses the final
        // pitch throughout.
        const double along = duration > 0.0f ? std::min(t / duration, 1.0) : 1.0;
        const double frequency = from + (to - from) * along;
        const float value = wave == Waveform::Noise ? held : Periodic(wave, phase);
        samples_[first + n] += volume * envelope.Gain(static_cast<float>(t), duration) * value;
        phase += frequency / rate;
        if (phase >= 1.0) {
            // Subtracting the floor handles a frequency above the sample rate, where one step
            // covers more than a cycle.
            phase -= std::floor(phase);
            if (wave == Waveform::Noise)
                held = noise_.Range(-1.0f, 1.0f);
        }
    }
}

ClipBuilder& ClipBuilder::Mix(const AudioClip& clip, float start, float volume) {
    Require(start >= 0.0f, "start must not be negative");
    const std::size_t first = FrameAt(start);
    const double step = static_cast<double>(clip.sampleRate()) / sampleRate_;
    // A 22050 Hz clip of 100 frames in a 44100 Hz builder has step 0.5 and fills 200 frames.
    const auto count = static_cast<std::size_t>(std::ceil(clip.frames() / step));
    Reach(first + count);
    const float perChannel = volume / static_cast<float>(clip.channels());
    auto mono = [&](int frame) {
        float sum = 0.0f;
        for (int c = 0; c < clip.channels(); ++c)
            sum += clip.Sample(frame, c);
        return sum * perChannel;
    };
    for (std::size_t n = 0; n < count; ++n) {
        const double pos = static_cast<double>(n) * step;
        const int i0 = static_cast<int>(pos);
        // Rounding in the count or the position could reach one frame past the clip.
        if (i0 >= clip.frames())
            break;
        const float a = mono(i0);
        const float b = i0 + 1 < clip.frames() ? mono(i0 + 1) : 0.0f;
        samples_[first + n] += a + (b - a) * static_cast<float>(pos - i0);
    }
    return *this;
}

ClipBuilder& ClipBuilder::Append(const AudioClip& clip, float volume) {
    return Mix(clip, length(), volume);
}

ClipBuilder& ClipBuilder::Silence(float seconds) {
    Require(seconds >= 0.0f, "silence must not be negative");
    Reach(samples_.size() + FrameAt(seconds));
    return *this;
}

ClipBuilder& ClipBuilder::Loop(float seconds) {
    Require(seconds > 0.0f, "a loop must be longer than 0");
    const std::size_t total = FrameAt(seconds);
    Require(total > 0, "a loop must be at least one frame");
    // Folds as many times as needed: with total 100, sample 230 is added to sample 30. Reads stay
    // at or above total and writes below it, so nothing is added twice.
    for (std::size_t i = total; i < samples_.size(); ++i)
        samples_[i % total] += samples_[i];
    samples_.resize(total, 0.0f);
    return *this;
}

ClipBuilder& ClipBuilder::Normalize(float peak) {
    float loudest = 0.0f;
    for (float x : samples_)
        loudest = std::max(loudest, std::fabs(x));
    // Silence has no peak to scale from and would divide by zero.
    if (loudest > 0.0f) {
        const float scale = peak / loudest;
        for (float& x : samples_)
            x *= scale;
    }
    return *this;
}

// Works on a copy, so the builder keeps its unclamped samples and can be extended and built again.
AudioClipPtr ClipBuilder::Build(std::string name) const {
    std::vector<float> samples(samples_.size());
    std::transform(samples_.begin(), samples_.end(), samples.begin(),
                   [](float x) { return std::clamp(x, -1.0f, 1.0f); });
    return std::make_shared<const AudioClip>(std::move(name), sampleRate_, 1, std::move(samples));
}

}  // namespace engine
