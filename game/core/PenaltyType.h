#pragma once

#include <cstdint>

namespace game {

// The value is the number of seconds taken off the alarm countdown.
enum class PenaltyType : std::int32_t { small = 1, Medium = 5, Large = 10 };

}  // namespace game
