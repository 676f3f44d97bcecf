#pragma once

#include <span>
#include <vector>

#include "content/models/HotwireParts.h"
#include "content/models/PipeBoards.h"
#include "engine/scene/GameObject.h"

namespace game {
class PuzzleBox;
}  // namespace game

namespace content {

// What stands inside one seat box: its parts on the board and the hotwire solution.
struct SeatBoxInterior {
    enum class Kind { Button, Switch, Fuse, Chip, Pipes };
    struct Part {
        Kind kind;
        float x;  // box space: toward the back from the opening (-X side); the middle of a
        float z;  // chip socket or pipe board. Box space: across the opening
        PartAccent accent = PartAccent::Red;
    };

    const char* templateName;
    std::vector<Part> parts;
    std::vector<int> solution;  // indices into parts, in the order to perform them
    bool jumbleSteps = false;
    // The lid's screws: how many hold it (2, at two opposite corners, or 4) and the seconds of
    // contact each needs.
    int screws = 4;
    float unscrewTime = 2;
};

// The interiors with their template names, in teaching order: first the timeline's icons
// alone tell the order, then a part that is no step, then shuffled icons, then longer chains.
std::span<const SeatBoxInterior> SeatBoxInteriors();

// Builds the board, its lamp and the parts into a box root that already has its PuzzleBox, and
// writes the solution into the box's steps.
void BuildSeatBoxInterior(engine::GameObject& root, game::PuzzleBox& box,
                          const SeatBoxInterior& interior, const HotwirePartEffects& fx,
                          const PipeBoardAssets& pipes);

}  // namespace content
