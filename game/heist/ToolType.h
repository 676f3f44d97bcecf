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

}  // namespace game
