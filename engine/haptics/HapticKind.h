#pragma once

namespace engine {

// The haptic patterns a device can play: a selection tick, three notifications and three
// strengths of impact.
enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
};

inline constexpr int kHapticKindCount = 7;

// "selection tick", "success notification", ..., "heavy impact".
const char* HapticKindName(HapticKind kind);

}  // namespace engine
