#include "engine/haptics/RecordingHapticsBackend.h"

namespace engine {

void RecordingHapticsBackend::Play(HapticKind kind, std::int64_t frame) {
    if (capacity_ == 0)
        return;
    // Dropping the older half at once keeps a busy run from shifting the whole log per entry.
    if (played_.size() >= capacity_)
        played_.erase(played_.begin(),
                      played_.begin() + static_cast<std::ptrdiff_t>((capacity_ + 1) / 2));
    played_.push_back({kind, frame});
}

int RecordingHapticsBackend::Count(HapticKind kind) const {
    int n = 0;
    for (const Entry& e : played_) {
        if (e.kind == kind)
            ++n;
    }
    return n;
}

}  // namespace engine
