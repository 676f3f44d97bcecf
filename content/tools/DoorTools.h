#pragma once

namespace engine {
class Transform;
}

namespace game {
class Hammer;
class SlimJim;
}  // namespace game

namespace content {

// The two door tools, each built as a child of the hand with its model, trigger volume,
// kinematic body, sounds, effects and authored values. The working end (the slim jim's tip,
// the hammer's head) sits at the tool's origin, so it lands where the finger's ray hits.
game::SlimJim& BuildSlimJim(engine::Transform& hand);
game::Hammer& BuildHammer(engine::Transform& hand);

}  // namespace content
