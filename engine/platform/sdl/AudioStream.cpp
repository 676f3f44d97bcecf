/*
 * Carries samples from one producer thread to one consumer thread through a ring, using two
 * growing counters instead of a lock. Push writes samples and then advances written_; Pull reads
 * them and then advances read_, so each side stores only its own counter. Pull also decides when
 * to play, wait, skip ahead or change the latency.
 */
#include "engine/platform/sdl/AudioStream.h"

#include <algorithm>
#include <cstring>

namespace engine {

// channels_ is declared first, so the clamped count is ready for the sizes below. Raising the
// maximum to twice the latency keeps its half, the ceiling in Pull, from falling below the
// starting latency.
AudioStream::AudioStream(int channels, std::size_t capacityFrames, std::size_t latencyFrames,
                         std::size_t maxLatencyFrames)
    : channels_(std::max(channels, 1)),
      minLatency_(latencyFrames * static_cast<std::size_t>(channels_)),
      step_(std::max(latencyFrames / 2, std::size_t{1}) * static_cast<std::size_t>(channels_)),
      maxLatency_(std::max(maxLatencyFrames, 2 * latencyFrames) *
                  static_cast<std::size_t>(channels_)),
      ring_(std::max(capacityFrames, std::size_t{1}) * static_cast<std::size_t>(channels_)),
      latency_(latencyFrames * static_cast<std::size_t>(channels_)) {}

std::size_t AudioStream::bufferedFrames() const {
    // Either side owns one of the counters, so the difference cannot go negative for it.
    const std::uint64_t w = written_.load(std::memory_order_acquire);
    const std::uint64_t r = read_.load(std::memory_order_acquire);
    return static_cast<std::size_t>(w - r) / static_cast<std::size_t>(channels_);
}

std::size_t AudioStream::latencyFrames() const {
    return latency_.load(std::memory_order_relaxed) / static_cast<std::size_t>(channels_);
}

std::size_t AudioStream::Push(std::span<const float> samples) {
    const auto ch = static_cast<std::size_t>(channels_);
    const std::uint64_t w = written_.load(std::memory_order_relaxed);
    // Pairs with the release in Pull: slots counted as free have already been copied out.
    const std::uint64_t r = read_.load(std::memory_order_acquire);
    const std::size_t free = ring_.size() - static_cast<std::size_t>(w - r);
    const std::size_t n = std::min(free, samples.size()) / ch * ch;
    if (n == 0)
        return 0;
    const std::size_t at = static_cast<std::size_t>(w % ring_.size());
    // Splits the copy at the ring's end: with size 8, position 6 and 4 samples, two go at the end
    // and two at the start.
    const std::size_t first = std::min(n, ring_.size() - at);
    std::memcpy(ring_.data() + at, samples.data(), first * sizeof(float));
    std::memcpy(ring_.data(), samples.data() + first, (n - first) * sizeof(float));
    // Published after the copy, so the consumer never sees a count ahead of its samples.
    written_.store(w + n, std::memory_order_release);
    return n;
}

void AudioStream::CopyOut(std::uint64_t from, float* out, std::size_t count) const {
    if (count == 0)
        return;
    const std::size_t at = static_cast<std::size_t>(from % ring_.size());
    const std::size_t first = std::min(count, ring_.size() - at);
    std::memcpy(out, ring_.data() + at, first * sizeof(float));
    std::memcpy(out + first, ring_.data(), (count - first) * sizeof(float));
}

void AudioStream::Pull(std::span<float> out) {
    const auto ch = static_cast<std::size_t>(channels_);
    const std::size_t latency = latency_.load(std::memory_order_relaxed);
    const std::uint64_t w = written_.load(std::memory_order_acquire);
    std::uint64_t r = read_.load(std::memory_order_relaxed);
    std::size_t ready = static_cast<std::size_t>(w - r);
    if (!playing_) {
        // read_ stays put while waiting, so the buffered sound is kept. The zero test matters when
        // the latency is 0.
        if (ready < latency || ready == 0) {
            std::fill(out.begin(), out.end(), 0.0f);
            return;
        }
        playing_ = true;
    }
    if (ready > maxLatency_) {
        const std::size_t drop = (ready - latency) / ch * ch;
        r += drop;
        ready -= drop;
    }
    const std::size_t n = std::min(ready, out.size() / ch * ch);
    CopyOut(r, out.data(), n);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0.0f);
    if (n < out.size()) {
        playing_ = false;
        underruns_.fetch_add(1, std::memory_order_relaxed);
        // With a latency of 2112 frames and a maximum of 6624, the step is 1056 and underruns
        // raise it to 3168, then 3312.
        latency_.store(std::min(latency + step_, maxLatency_ / 2 / ch * ch),
                       std::memory_order_relaxed);
        calm_ = 0;
    } else if ((calm_ += n) > 16 * maxLatency_ && latency > minLatency_) {
        latency_.store(std::max(latency - step_, minLatency_), std::memory_order_relaxed);
        calm_ = 0;
    }
    // Frees the played and dropped samples together, once the copy is done.
    read_.store(r + n, std::memory_order_release);
}

}  // namespace engine
