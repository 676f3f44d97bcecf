#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "game/core/StepTypes.h"

namespace game {

// One car a mission can offer: which model, painted in which of its colours, for what reward.
struct CarData {
    const engine::Template* car = nullptr;  // template whose root carries a Car
    std::int32_t carColorIndex = 0;
    std::int32_t carReward = 0;
};

// One mission: the brief's texts, the regular and the VIP car, and the protections to beat.
// Copied whole wherever it travels, messages included.
struct LevelCars {
    std::vector<std::string> startTexts;
    std::vector<std::string> endTexts;
    CarData car1;
    CarData car2;
    float hideSpeed = 0;
    WheelFixStep wheelFixStep = WheelFixStep::None;
    BreakInStepType breakInStep = BreakInStepType::None;
    OpenLidStepType openLidStep = OpenLidStepType::None;
    const engine::Template* puzzleBoxPrefab = nullptr;  // template whose root carries a PuzzleBox
    IgnitionStepType IgnitionStep = IgnitionStepType::None;
    Difficulty ringHackPuzzle = Difficulty::Beginner;
    Difficulty sliderHackPuzzle = Difficulty::Beginner;
    Difficulty pipesPuzzle = Difficulty::Beginner;
};

}  // namespace game
