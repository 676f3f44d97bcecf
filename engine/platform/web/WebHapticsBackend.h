#pragma once

#include "engine/haptics/HapticsBackend.h"

namespace engine {

// Haptics as the browser's vibration (navigator.vibrate), each kind its RumblePattern's rhythm.
// Browsers without it (iPhones among them), and every browser before the page was first touched,
// drop the request silently.
class WebHapticsBackend : public HapticsBackend {
public:
    void Play(HapticKind kind, std::int64_t frame) override;
};

}  // namespace engine
