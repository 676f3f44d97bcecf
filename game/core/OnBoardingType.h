/*
 * Numbers the onboarding hints from 0 to 13 with explicit values, so reordering the lines leaves
 * each number unchanged.
 */
#pragma once

#include <cstdint>

namespace game {

enum class OnBoardingType : std::int32_t {
    StartMission = 0,
    SlimJimDoor = 1,
    BreakDoorWindow = 2,
    UnscrewLid = 3,
    WedgeLid = 4,
    HighlightTimeline = 5,
    ignitionJam = 6,
    cutCables = 7,
    cableDrag = 8,
    CircleHack = 9,
    ChipReplacement = 10,
    blowtorch = 11,
    SliderHack = 12,
    PipePuzzle = 13,
};

}  // namespace game
