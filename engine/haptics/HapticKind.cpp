/*
 * Maps each haptic kind to a fixed English phrase held in static storage, so callers may keep the
 * pointer and have nothing to free.
 */
#include "engine/haptics/HapticKind.h"

namespace engine {

const char* HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return "selection tick";
        case HapticKind::Success:
            return "success notification";
        case HapticKind::Warning:
            return "warning notification";
        case HapticKind::Failure:
            return "failure notification";
        case HapticKind::LightImpact:
            return "light impact";
        case HapticKind::MediumImpact:
            return "medium impact";
        case HapticKind::HeavyImpact:
            return "heavy impact";
    }
    // Reached just by a value outside the enumerators, such as an integer 7 cast to the type.
    return "unknown";
}

}  // namespace engine
