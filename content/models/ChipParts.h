#pragma once

#include <string>

#include "content/models/ModelKit.h"
#include "engine/scene/GameObject.h"

namespace game {
class ChipReplacement;
}  // namespace game

namespace content {

// A chip socket under a sliding hatch, standing on the board at `at` (its base at y 0): the
// step's answer object. Its hatch slides toward the part's local +X (turn the part so that
// this is the screen's right), and the hacked chip rises just in front of the socket (-Z). A
// carried chip rides on whatever collider lies under the finger: the board needs one.
game::ChipReplacement& AddChipSocket(engine::GameObject& parent, std::string name,
                                     const Placement& at);

}  // namespace content
