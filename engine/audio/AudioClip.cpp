#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(0),
      samples_(std::move(samples)) {
    if (sampleRate_ <= 0 || channels_ <= 0)
        throw std::invalid_argument("audio clip " + name_ + ": bad sample rate or channel count");
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("audio clip " + name_ + ": samples are not whole frames");
    frames_ = static_cast<int>(samples_.size() / static_cast<std::size_t>(channels_));
}

}  // namespace engine
