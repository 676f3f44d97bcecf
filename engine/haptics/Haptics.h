#pragma once

#include <memory>

#include "engine/haptics/HapticKind.h"
#include "engine/haptics/HapticsBackend.h"

namespace engine {

class Time;

// The haptics front: requests go to the backend while the global enable flag is on and are
// dropped while it is off, which is how the player's rumble setting takes effect.
class Haptics {
public:
    explicit Haptics(const Time& time);
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;
    ~Haptics();

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }

    void Play(HapticKind kind);

    HapticsBackend& backend() { return *backend_; }
    // Null puts back a RecordingHapticsBackend.
    void SetBackend(std::unique_ptr<HapticsBackend> backend);

private:
    const Time& time_;
    std::unique_ptr<HapticsBackend> backend_;
    bool enabled_ = true;
};

}  // namespace engine
