#pragma once

#include "game/puzzles/Blowtorch.h"

namespace engine {
class Transform;
}  // namespace engine

namespace content {

// The blowtorch under `hand`, hidden until the hand shows it: the flame's tip at the tool's
// origin (where the finger's ray lands) with its trigger volume, the gas bottle leaning back to
// the lower right of the view, the burning flame, the sparks of the cut and its two sounds.
game::Blowtorch& BuildBlowtorch(engine::Transform& hand);

}  // namespace content
