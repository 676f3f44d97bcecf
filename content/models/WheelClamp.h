#pragma once

#include "game/puzzles/WheelBoot.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace content {

struct CarModelSpec;

// The wheel clamp of a car model, on the outer face of its front wheel on the driver's side:
// the yellow clamp with its lock and hooks round the tyre, the collider the torch's flame works
// on, the burn spot that glows up through the lock as it is cut, the marker showing where to
// torch, the springing-open animation and its burst of sparks. Built hidden; the car shows it
// for a clamped mission.
game::WheelBoot& AddWheelClamp(engine::GameObject& car, const CarModelSpec& model);

}  // namespace content
