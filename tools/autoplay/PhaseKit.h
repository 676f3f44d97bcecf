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

// For phases that tap: lets go the frame after a tap, then counts `wait` down. True while it
// does, so the phase does nothing else this frame.
bool BetweenTaps(Finger& finger, int& wait);

}  // namespace tools
