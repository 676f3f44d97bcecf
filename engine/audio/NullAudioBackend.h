#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The headless backend: mixes nothing and keeps a log of what the sources did, so tests and
// autoplay runs can tell what played. The log holds the most recent events: at most
// `capacity`, and at least half as many once it has filled up.
class NullAudioBackend : public AudioBackend {
public:
    struct Entry {
        AudioEvent::Kind kind;
        std::string source;
        std::string clip;
        AudioMixerGroup group;
        float volume;
        float pitch;
        std::int64_t frame;
    };

    static constexpr std::size_t kDefaultCapacity = 1024;

    explicit NullAudioBackend(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    AudioFormat format() const override { return {}; }
    void Submit(std::span<const float>) override {}
    void OnEvent(const AudioEvent& event) override;

    const std::vector<Entry>& log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Events of one kind for one clip name, counted over the log.
    int Count(AudioEvent::Kind kind, std::string_view clip) const;

private:
    std::size_t capacity_;
    std::vector<Entry> log_;
};

}  // namespace engine
