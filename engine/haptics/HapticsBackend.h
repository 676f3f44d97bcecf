#pragma once

#include <cstdint>

#include "engine/haptics/HapticKind.h"

namespace engine {

// Renders haptic requests on a device. A device without haptics drops them silently.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // `frame` is the engine frame the request was made in.
    virtual void Play(HapticKind kind, std::int64_t frame) = 0;
};

}  // namespace engine
