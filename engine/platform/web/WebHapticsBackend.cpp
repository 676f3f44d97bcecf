#include "engine/platform/web/WebHapticsBackend.h"

#include <emscripten/emscripten.h>

#include <cstdint>

#include "engine/haptics/RumblePattern.h"

// clang-format off
EM_JS(void, joyride_web_vibrate, (const std::uint32_t* ms, int count), {
    if (!navigator.vibrate) return;
    // Before the first touch a browser refuses, with a complaint on the console.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(Array.from(HEAPU32.subarray(ms >> 2, (ms >> 2) + count)));
});
// clang-format on

namespace engine {

void WebHapticsBackend::Play(HapticKind kind, std::int64_t) {
    std::uint32_t pattern[16];
    const std::size_t count = RumblePattern::VibrationPattern(kind, pattern);
    if (count > 0)
        joyride_web_vibrate(pattern, static_cast<int>(count));
}

}  // namespace engine
