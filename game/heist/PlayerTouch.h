#pragma once

namespace engine {
class Engine;
}

namespace game {

class ToolsHolder;

// How far the finger's ray reaches into the scene.
inline constexpr float kTouchRayLength = 20;
// The hand's own colliders sit on this layer, so the finger's ray looks through the tool.
inline constexpr int kToolsLayer = 9;

// One frame of the finger: with an empty hand (or the tape) a tap on an "Interactable" object is
// published as pressed; with a tool in the hand the tool follows the finger, an eighth of the
// screen above it, onto what the ray hits. The phone reads the finger itself.
void FollowTouch(engine::Engine& engine, ToolsHolder* toolsHolder);

}  // namespace game
