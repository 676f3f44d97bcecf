#include "engine/audio/NullAudioBackend.h"

namespace engine {

void NullAudioBackend::OnEvent(const AudioEvent& event) {
    if (capacity_ == 0)
        return;
    // Dropping the older half at once keeps a busy run from shifting the whole log per entry.
    if (log_.size() >= capacity_)
        log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>((capacity_ + 1) / 2));
    log_.push_back({event.kind, std::string(event.source), std::string(event.clip), event.group,
                    event.volume, event.pitch, event.frame});
}

int NullAudioBackend::Count(AudioEvent::Kind kind, std::string_view clip) const {
    int n = 0;
    for (const Entry& e : log_) {
        if (e.kind == kind && e.clip == clip)
            ++n;
    }
    return n;
}

}  // namespace engine
