#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {
class Collider;
struct Sprite;
}  // namespace engine

namespace game {

class ScrewsPuzzle;
class StepView;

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
    engine::Handle<StepView> view;
    bool hideable = false;

    // The same step: the same kind performed by the same object.
    bool SameStepAs(const HighjackStep& other) const {
        return type == other.type && answerGO == other.answerGO;
    }
};

// The box under the driver's seat, at the root of every seat-box template.
class PuzzleBox : public engine::Component {
public:
    engine::Handle<ScrewsPuzzle> puzzleBoxLid;
    engine::Handle<engine::Collider> puzzleBoxCollider;
    engine::Handle<engine::Transform> closerToBoxPos;
    bool jumbleSteps = false;
    std::vector<HighjackStep> steps;
};

}  // namespace game
