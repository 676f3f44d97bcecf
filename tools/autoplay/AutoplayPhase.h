#pragma once

namespace tools {

class Finger;

// One phase of a mission as the autoplay player plays it (the brief, a door puzzle, a lid
// puzzle, ...). The player makes one when the game announces the phase and drops it when the
// game moves on; in between, Play runs once a frame.
class AutoplayPhase {
public:
    virtual ~AutoplayPhase() = default;
    // For the stall message: what the player was doing.
    virtual const char* name() const = 0;
    // After this frame's Update: reads where things are and plans the finger for the next frame.
    virtual void Play(Finger& finger) = 0;
};

}  // namespace tools
