#include "engine/haptics/RumblePattern.h"

namespace engine {

namespace {

using Pulse = RumblePattern::Pulse;

// Ticks and impacts are one pulse, stronger and longer with the weight; notifications are
// rhythms: rising for success, even for a warning, three knocks for a failure.
constexpr Pulse kSelection[] = {{0x0000, 0x4000, 20}};
constexpr Pulse kLight[] = {{0x3000, 0x6000, 35}};
constexpr Pulse kMedium[] = {{0x7000, 0xA000, 50}};
constexpr Pulse kHeavy[] = {{0xFFFF, 0xFFFF, 80}};
constexpr Pulse kSuccess[] = {{0x4000, 0x8000, 50}, {0, 0, 70}, {0x8000, 0xC000, 80}};
constexpr Pulse kWarning[] = {{0x9000, 0x9000, 90}, {0, 0, 90}, {0x9000, 0x9000, 90}};
constexpr Pulse kFailure[] = {
    {0xC000, 0xC000, 60}, {0, 0, 50}, {0xC000, 0xC000, 60}, {0, 0, 50}, {0xFFFF, 0xFFFF, 120}};

}  // namespace

std::span<const Pulse> RumblePattern::For(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return kSelection;
        case HapticKind::Success:
            return kSuccess;
        case HapticKind::Warning:
            return kWarning;
        case HapticKind::Failure:
            return kFailure;
        case HapticKind::LightImpact:
            return kLight;
        case HapticKind::MediumImpact:
            return kMedium;
        case HapticKind::HeavyImpact:
            return kHeavy;
    }
    return {};
}

std::size_t RumblePattern::VibrationPattern(HapticKind kind, std::span<std::uint32_t> out) {
    std::size_t count = 0;
    bool lastOn = false;
    for (const Pulse& step : For(kind)) {
        const bool on = !step.pause();
        if (count > 0 && on == lastOn) {
            out[count - 1] += step.milliseconds;
            continue;
        }
        // The list starts with a vibration: a leading pause is a vibration of 0 ms.
        const std::size_t needed = count == 0 && !on ? 2 : 1;
        if (count + needed > out.size())
            break;
        if (needed == 2)
            out[count++] = 0;
        out[count++] = step.milliseconds;
        lastOn = on;
    }
    return count;
}

void RumblePattern::Start(HapticKind kind, std::uint32_t nowMs) {
    steps_ = For(kind);
    next_ = 0;
    nextAt_ = nowMs;
}

std::optional<Pulse> RumblePattern::Poll(std::uint32_t nowMs) {
    std::optional<Pulse> due;
    // Tick counters wrap after 49 days; the signed difference still orders them.
    while (next_ < steps_.size() && static_cast<std::int32_t>(nowMs - nextAt_) >= 0) {
        const Pulse& step = steps_[next_++];
        nextAt_ += step.milliseconds;
        if (!step.pause())
            due = step;
    }
    return due;
}

}  // namespace engine
