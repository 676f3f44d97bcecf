#pragma once

#include "engine/scene/Object.h"

namespace game {
class ChipReplacement;
}  // namespace game

namespace tools {

class Finger;

// Replaces one chip as a player would: strokes the hatch open (as many strokes as the screen
// needs), taps the socket, picks up the hacked chip once it is shown, drops it on the socket and
// strokes the hatch shut. Reads the socket's state every frame, so a reset halfway starts over.
class ChipPlay {
public:
    // Pixels the finger travels per frame along the hatch, and frames between two actions.
    static constexpr float kStrokeSpeed = 10;
    static constexpr int kPause = 6;

    explicit ChipPlay(engine::Handle<game::ChipReplacement> chip);

    // One frame; true once the hatch is shut over the new chip (the step is performed).
    bool Play(Finger& finger);

private:
    enum class Stroke { None, Open, Close, Carry, Tap };

    engine::Handle<game::ChipReplacement> chip_;
    Stroke stroke_ = Stroke::None;
    int wait_ = 0;
    int frames_ = 0;
};

}  // namespace tools
