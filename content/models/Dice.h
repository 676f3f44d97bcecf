#pragma once

#include <cstdint>

namespace content {

// A small seeded generator for laying out content: the same seed always gives the same street,
// and building it never draws on the engine's generator (whose sequence the game's own random
// choices depend on).
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {
        if (state_ == 0)
            state_ = 1;
    }

    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // 0 .. count - 1.
    int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint32_t>(count)); }
    // lo .. hi.
    float Range(float lo, float hi) {
        return lo +
               (hi - lo) * static_cast<float>(Next() & 0xffffffu) / static_cast<float>(0xffffffu);
    }

private:
    std::uint32_t state_;
};

}  // namespace content
