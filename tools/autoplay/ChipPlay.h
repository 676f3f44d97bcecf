#pragma once

#include "engine/scene/Object.h"
#include "tools/autoplay/Pace.h"
#include "tools/autoplay/PhaseKit.h"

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
    // Screen heights a second the finger travels along the hatch, seconds between two actions,
    // and the longest stroke before the finger gives up on it.
    static constexpr float kStrokeSpeed = 0.625f;
    static constexpr float kPause = 0.1f;
    static constexpr float kLongestStroke = 200.0f / 60;

    ChipPlay(engine::Handle<game::ChipReplacement> chip, Pacer& pacer);

    // One frame; true once the hatch is shut over the new chip (the step is performed).
    bool Play(Finger& finger);

private:
    enum class Stroke { None, Open, Close, Carry, Tap };

    engine::Handle<game::ChipReplacement> chip_;
    Pacer* pacer_;
    Stroke stroke_ = Stroke::None;
    Pause wait_;
    float strokeTime_ = 0;  // seconds into the current stroke
    int frames_ = 0;        // frames a carried chip has stood over the socket
};

}  // namespace tools
