#pragma once

#include <cstdint>

namespace game {

// None is a real entry of the tool list: the empty hand.
enum class ToolType : std::int32_t {
    None = 0,
    SlimJim = 1,
    WireCutter = 2,
    ScrewDriver = 3,
    HackingTool = 4,
    Tape = 5,
    Hammer = 6,
    Blowtorch = 7,
};

// Whether a held finger carries the tool about (the player's touch handling): the empty hand and
// the tape answer taps instead, and the phone reads the finger on its own screens.
constexpr bool FollowsFinger(ToolType type) {
    return type != ToolType::None && type != ToolType::Tape && type != ToolType::HackingTool;
}

}  // namespace game
