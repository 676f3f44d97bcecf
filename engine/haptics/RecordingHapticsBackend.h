#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/haptics/HapticsBackend.h"

namespace engine {

// The headless backend: keeps the most recent requests so tests and autoplay runs can tell what
// was felt; at most `capacity` of them, and at least half as many once it has filled up.
class RecordingHapticsBackend : public HapticsBackend {
public:
    struct Entry {
        HapticKind kind;
        std::int64_t frame;
    };

    static constexpr std::size_t kDefaultCapacity = 1024;

    explicit RecordingHapticsBackend(std::size_t capacity = kDefaultCapacity)
        : capacity_(capacity) {}

    void Play(HapticKind kind, std::int64_t frame) override;

    const std::vector<Entry>& played() const { return played_; }
    int Count(HapticKind kind) const;
    void Clear() { played_.clear(); }

private:
    std::size_t capacity_;
    std::vector<Entry> played_;
};

}  // namespace engine
