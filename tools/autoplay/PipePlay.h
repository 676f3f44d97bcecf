#pragma once

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "tools/autoplay/Pace.h"
#include "tools/autoplay/PhaseKit.h"

namespace game {
class PipePuzzle;
class PowerPipe;
}  // namespace game

namespace tools {

class Finger;

// Connects a power-pipe board: works out from where the pieces' joints stand which quarter
// turns join the source to the end pipe, then taps each piece of that chain its number of
// times, from the source outward, waiting out every turn. A board laid out afresh is worked
// out again.
class PipePlay {
public:
    // Seconds between taps, and for a freshly laid board to settle.
    static constexpr float kTapGap = 4.0f / 60;
    static constexpr float kSettleTime = 15.0f / 60;

    PipePlay(engine::Handle<game::PipePuzzle> puzzle, Pacer& pacer);

    // One frame; true once the board is connected.
    bool Play(Finger& finger);

    // The chain from the source to the end pipe as the board stands, in tapping order: each
    // piece with its number of quarter turns (0 for one already in line); empty when no turns
    // can connect the board.
    struct Turns {
        game::PowerPipe* piece;
        int count;
    };
    static std::vector<Turns> Solve(const engine::GameObject& layout);

private:
    engine::Handle<game::PipePuzzle> puzzle_;
    Pacer* pacer_;
    engine::Handle<engine::GameObject> solvedFor_;
    std::vector<Turns> plan_;
    std::vector<game::PowerPipe*> pieces_;  // reused every frame
    std::size_t next_ = 0;
    Pause wait_;
    Pause idle_;
    bool idling_ = false;  // the chain stands and the power is awaited
};

}  // namespace tools
