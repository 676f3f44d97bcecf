#pragma once

#include <charconv>
#include <cstdint>
#include <ctime>
#include <string>

#include "engine/platform/Engine.h"

namespace game {

// Seconds since 1970 (UTC) as the game takes them from outside itself: through the engine's
// "clock" answer, so that a recorded play replays with the time it had.
inline std::int64_t WallClock(engine::Engine& engine) {
    const std::int64_t live = static_cast<std::int64_t>(std::time(nullptr));
    const std::string text = engine.Answer("clock", std::to_string(live));
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    return error == std::errc() && end == text.data() + text.size() ? seconds : live;
}

}  // namespace game
