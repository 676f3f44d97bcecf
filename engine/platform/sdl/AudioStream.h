#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Mixed sound on its way from the main thread to an audio device's callback: a single-producer,
// single-consumer ring of interleaved frames with no lock and no allocation after construction.
//
// The producer pushes once a frame, the consumer pulls in device-sized pieces, so some sound must
// be kept in hand. The consumer starts playing once its latency is buffered and, when it runs dry
// (slow frames), waits to refill and raises the latency by half the starting one, up to half of
// `maxLatencyFrames`; after 16 × `maxLatencyFrames` played without running dry it lowers it a
// step again, never below `latencyFrames`. When more than `maxLatencyFrames` pile up (a long
// frame, clock drift) it drops the oldest down to the latency, so the delay stays bounded.
class AudioStream {
public:
    AudioStream(int channels, std::size_t capacityFrames, std::size_t latencyFrames,
                std::size_t maxLatencyFrames);
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Producer (main thread): appends the whole frames of `samples` that fit and returns how
    // many samples it took; the rest is dropped.
    std::size_t Push(std::span<const float> samples);
    // Consumer (audio thread): fills `out` (whole frames), with silence where nothing is ready.
    void Pull(std::span<float> out);

    int channels() const { return channels_; }
    // Frames waiting to be played; either side may ask.
    std::size_t bufferedFrames() const;
    // The frames the consumer keeps in hand now.
    std::size_t latencyFrames() const;
    // Times the consumer ran dry while playing.
    std::uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

private:
    void CopyOut(std::uint64_t from, float* out, std::size_t count) const;

    const int channels_;
    const std::size_t minLatency_;  // in samples, as are the next two
    const std::size_t step_;        // latency change per underrun or calm spell
    const std::size_t maxLatency_;  // in samples
    std::vector<float> ring_;
    // Sample counters that only grow; the ring index is the counter modulo the ring's size.
    alignas(64) std::atomic<std::uint64_t> written_{0};
    alignas(64) std::atomic<std::uint64_t> read_{0};
    std::atomic<std::size_t> latency_;  // in samples; written by the consumer only
    std::atomic<std::uint64_t> underruns_{0};
    // Consumer only.
    bool playing_ = false;
    std::size_t calm_ = 0;  // samples played since the last underrun or latency change
};

}  // namespace engine
