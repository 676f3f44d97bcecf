#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/hotwire/HighjackStep.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class ScrewsPuzzle;

// The box under the driver's seat, at the root of every seat-box template. Its steps are the
// hotwire solution, in order.
class PuzzleBox : public engine::Component {
public:
    engine::Handle<ScrewsPuzzle> puzzleBoxLid;
    engine::Handle<engine::Collider> puzzleBoxCollider;
    engine::Handle<engine::Transform> closerToBoxPos;
    bool jumbleSteps = false;
    std::vector<HighjackStep> steps;
};

}  // namespace game
