#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as 16-bit PCM (half the memory of float samples; voices convert as
// they mix), frames interleaved by channel. Content builds clips at start-up (see ClipBuilder);
// sources and playing voices share them, so they travel as AudioClipPtr and stay alive while any
// voice still reads them.
class AudioClip {
public:
    // Full scale: a stored value of ±kFullScale is a sample of ±1.
    static constexpr float kFullScale = 32767.0f;

    // Samples outside -1..1 are clipped. Throws std::invalid_argument unless sampleRate > 0,
    // channels > 0 and the sample count is a whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    int frames() const { return frames_; }
    // Seconds at the clip's own rate.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }
    // The samples as floats, decoded on the first call and kept from then on (tools and tests
    // read them; the mixer reads pcm() and never pays for them). Not thread-safe.
    const std::vector<float>& samples() const;
    // The stored samples: value / kFullScale is the sample.
    const std::vector<std::int16_t>& pcm() const { return pcm_; }
    float Sample(int frame, int channel) const {
        return static_cast<float>(pcm_[static_cast<std::size_t>(frame * channels_ + channel)]) /
               kFullScale;
    }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    int frames_;
    std::vector<std::int16_t> pcm_;
    mutable std::vector<float> decoded_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
