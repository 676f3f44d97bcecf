/*
 * Forwards haptic requests to a backend, stamped with the clock's frame count, and keeps backend_
 * non-null throughout.
 */
#include "engine/haptics/Haptics.h"

#include "engine/base/Time.h"
#include "engine/haptics/RecordingHapticsBackend.h"

namespace engine {

Haptics::Haptics(const Time& time)
    : time_(time), backend_(std::make_unique<RecordingHapticsBackend>()) {}

Haptics::~Haptics() = default;

void Haptics::Play(HapticKind kind) {
    if (enabled_)
        backend_->Play(kind, time_.frameCount());
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    // Replacing backend_ destroys the old one, ending references from backend().
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingHapticsBackend>();
}

}  // namespace engine
