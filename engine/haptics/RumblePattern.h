#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/haptics/HapticKind.h"

namespace engine {

// The short rumble each haptic kind plays on a game controller (or a phone's vibration motor), and
// the clock that plays one: pulses of the two motors (low and high frequency, 0..65535) with pauses
// between them. A controller takes one pulse at a time, so the pattern is stepped once a frame.
class RumblePattern {
public:
    struct Pulse {
        std::uint16_t low = 0;
        std::uint16_t high = 0;
        std::uint32_t milliseconds = 0;
        // Both motors still: a pause.
        bool pause() const { return low == 0 && high == 0; }
    };

    static std::span<const Pulse> For(HapticKind kind);
    // The same rhythm for a vibration motor, which has one strength (the browser's vibrate
    // list): milliseconds on, off, on, ... into `out`. Returns the number of entries written.
    static std::size_t VibrationPattern(HapticKind kind, std::span<std::uint32_t> out);

    // Starts `kind`'s pattern at `nowMs`, cutting short one in progress.
    void Start(HapticKind kind, std::uint32_t nowMs);
    // The pulse to start at `nowMs`, if one became due since the last call. When a long frame
    // passed several, the latest; a pulse is never repeated.
    std::optional<Pulse> Poll(std::uint32_t nowMs);
    bool playing() const { return next_ < steps_.size(); }

private:
    std::span<const Pulse> steps_;
    std::size_t next_ = 0;
    std::uint32_t nextAt_ = 0;
};

}  // namespace engine
