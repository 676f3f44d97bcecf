#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/puzzles/CarWindow.h"
#include "game/puzzles/DoorLock.h"

namespace content {

// The door puzzle components of a car model: the car builder makes the window glass object and
// the lock object inside the door, this adds and configures their components, colliders and
// effects. The window's collider starts off (the car turns it on for a window-break mission);
// the lock's starts on.
struct DoorPuzzleParts {
    engine::Handle<game::CarWindow> window;
    engine::Handle<game::DoorLock> lock;
};

DoorPuzzleParts AddDoorPuzzleParts(engine::GameObject& window, engine::GameObject& lock);

}  // namespace content
