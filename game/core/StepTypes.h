#pragma once

#include <cstdint>

namespace game {

// The numeric values are stored in the mission data; never renumber them.
// Note that None is 0 for the wheel but 2 for the other three step kinds.
enum class WheelFixStep : std::int32_t { None = 0, WheelBoot = 1 };
enum class BreakInStepType : std::int32_t {
    breakWindow = 0,
    SlimJim = 1,
    None = 2,
    SliderHack = 3
};
enum class OpenLidStepType : std::int32_t { Screws = 0, WedgeOpen = 1, None = 2 };
enum class IgnitionStepType : std::int32_t {
    Wires = 0,
    ScrewdriverKey = 1,
    None = 2,
    CircleHack = 3
};
enum class Difficulty : std::int32_t { Beginner = 0, Easy = 1, Medium = 2, Hard = 3 };
enum class DifficultyLevel : std::int32_t { Easy = 0, Medium = 1, Hard = 2 };

}  // namespace game
