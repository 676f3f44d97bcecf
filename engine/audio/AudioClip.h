#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as float PCM, frames interleaved by channel. Content builds clips at
// start-up (see ClipBuilder); sources and playing voices share them, so they travel as
// AudioClipPtr and stay alive while any voice still reads them.
class AudioClip {
public:
    // Throws std::invalid_argument unless sampleRate > 0, channels > 0 and the sample count is
    // a whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    int frames() const { return frames_; }
    // Seconds at the clip's own rate.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }
    const std::vector<float>& samples() const { return samples_; }
    float Sample(int frame, int channel) const {
        return samples_[static_cast<std::size_t>(frame * channels_ + channel)];
    }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    int frames_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
