#pragma once

#include <vector>

#include "engine/scene/Template.h"
#include "game/core/StepTypes.h"

namespace game {

// The power-pipe board layouts, one list per difficulty. Every list holds at least one layout.
struct PipePuzzleConfig {
    std::vector<const engine::Template*> begginerPipes;
    std::vector<const engine::Template*> easyPipes;
    std::vector<const engine::Template*> mediumPipes;
    std::vector<const engine::Template*> hardPipes;

    // The list of a difficulty; any value past Medium plays the hard boards.
    const std::vector<const engine::Template*>& LayoutsFor(Difficulty difficulty) const {
        switch (difficulty) {
            case Difficulty::Beginner:
                return begginerPipes;
            case Difficulty::Easy:
                return easyPipes;
            case Difficulty::Medium:
                return mediumPipes;
            default:
                return hardPipes;
        }
    }
};

}  // namespace game
