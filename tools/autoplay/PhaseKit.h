#pragma once

#include "engine/base/Types.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/heist/ToolsHolder.h"

// Small pieces the autoplay phases share: which tool is in the hand, where to aim at an object,
// and the pause between taps.
namespace tools {

class Finger;

// The tool in the hand when it is a T and shows; null otherwise.
template <class T>
const T* HeldTool(const engine::Handle<game::ToolsHolder>& hand) {
    const auto* tool = hand ? dynamic_cast<const T*>(hand->activeTool.get()) : nullptr;
    return tool && tool->gameObject().activeInHierarchy() ? tool : nullptr;
}

// The middle of an object's collider, or where it stands without one.
engine::Vector3 AimPointOf(const engine::GameObject& object);

// A wait in seconds of the player's own time (unscaled, so a video's pause does not hold the
// player's hand), counted off frame by frame: the autoplay keeps one pace at any frame rate.
class Pause {
public:
    void Start(float seconds) { left_ = seconds; }
    void Clear() { left_ = 0; }
    // Counts this frame off; true while some of the pause was left at its start.
    bool Running(const Finger& finger);
    bool running() const { return left_ > kEpsilon; }

private:
    // A pause of N frames' worth lasts N frames, whatever the rounding of the frame times.
    static constexpr float kEpsilon = 1e-4f;
    float left_ = 0;
};

// For phases that tap: lets go the frame after a tap, then waits out `wait`. True while it
// does, so the phase does nothing else this frame.
bool BetweenTaps(Finger& finger, Pause& wait);

}  // namespace tools
