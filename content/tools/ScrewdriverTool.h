#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {
class Screwdriver;
}  // namespace game

namespace content {

// The screwdriver under `hand`, hidden until the hand shows it: tip at the tool's origin (where
// the finger's ray lands) with its trigger volume, the model leaning back toward the eye, its
// sounds and sparks, and the authored values of both its lid and ignition modes.
game::Screwdriver& BuildScrewdriver(engine::Transform& hand);

}  // namespace content
