#pragma once

#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {
struct Sprite;
}  // namespace engine

namespace game {

class StepView;

// Stored as a 32-bit integer in authored data; the gaps between the values mean nothing.
enum class HighjackStepType : std::int32_t {
    PressButton = 3,
    FlipSwitch = 6,
    ReplaceFuse = 7,
    ReplaceChip = 8,
    PowerPipe = 9,
};

// One step of a box's hotwire solution, or one step the player performed.
struct HighjackStep {
    HighjackStepType type = HighjackStepType::PressButton;
    const engine::Sprite* icon = nullptr;
    engine::Handle<engine::GameObject> answerGO;
    engine::Handle<StepView> view;  // the timeline icon; empty in performed steps
    bool hideable = false;

    // The same step: the same kind performed by the same object.
    bool SameStepAs(const HighjackStep& other) const {
        return type == other.type && answerGO == other.answerGO;
    }
};

}  // namespace game
