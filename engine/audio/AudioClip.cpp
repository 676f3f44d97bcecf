/*
 * Converts float samples to 16-bit PCM once, at construction, and back to floats only when
 * samples() is called.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     const std::vector<float>& samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(0) {
    // Checked first because the channel count is the divisor in the next test.
    if (sampleRate_ <= 0 || channels_ <= 0)
        throw std::invalid_argument("audio clip " + name_ + ": bad sample rate or channel count");
    if (samples.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("audio clip " + name_ + ": samples are not whole frames");
    frames_ = static_cast<int>(samples.size() / static_cast<std::size_t>(channels_));
    pcm_.resize(samples.size());
    // Clamping comes before scaling so the result fits 16 bits. For example 0.5 gives 16383.5,
    // which lround takes to 16384, while -3 is clipped to -32767.
    std::transform(samples.begin(), samples.end(), pcm_.begin(), [](float x) {
        return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * kFullScale));
    });
}

const std::vector<float>& AudioClip::samples() const {
    // A size mismatch means not decoded yet. An empty clip matches from the start and returns the
    // empty vector.
    if (decoded_.size() != pcm_.size()) {
        decoded_.resize(pcm_.size());
        std::transform(pcm_.begin(), pcm_.end(), decoded_.begin(),
                       [](std::int16_t v) { return static_cast<float>(v) / kFullScale; });
    }
    return decoded_;
}

}  // namespace engine
