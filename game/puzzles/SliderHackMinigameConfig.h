#pragma once

#include <vector>

namespace game {

// One round of the slider hack: how long the handle takes to cross the bar, and the win zone
// as shares of the bar's length.
struct SliderHackRoundInfo {
    float time = 1;  // seconds for one sweep from end to end
    float start = 0.4f;
    float end = 0.6f;
};

// The round tables of the slider hack, one per difficulty; each round is drawn from the table
// of the mission's difficulty.
struct SliderHackMinigameConfig {
    std::vector<SliderHackRoundInfo> easy;
    std::vector<SliderHackRoundInfo> medium;
    std::vector<SliderHackRoundInfo> hard;
};

}  // namespace game
