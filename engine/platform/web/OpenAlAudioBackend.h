#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The browser's sound through OpenAL (Web Audio underneath): each Submit becomes one buffer
// queued on a streaming source, reclaimed once played. The first buffers after a start or a gap
// are preceded by a little silence, so a late frame does not starve the queue. Open it from a
// tap: browsers keep audio muted until the page was touched.
class OpenAlAudioBackend : public AudioBackend {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBuffers = 24;
    static constexpr int kLeadMs = 60;

    // Opens the default device; throws std::runtime_error when there is none.
    OpenAlAudioBackend();
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;
    ~OpenAlAudioBackend() override;

    AudioFormat format() const override { return {kSampleRate, 2}; }
    void Submit(std::span<const float> samples) override;
    void OnEvent(const AudioEvent&) override {}

private:
    void Reclaim();
    void Queue(const std::int16_t* data, std::size_t count);

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    unsigned source_ = 0;
    std::vector<unsigned> buffers_;
    std::vector<unsigned> free_;
    std::vector<std::int16_t> pcm_;
    long long dropped_ = 0;
};

}  // namespace engine
