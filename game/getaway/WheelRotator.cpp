/*
 * Turns its object by rotationSpeed each second, in its own or the world's axes.
 */
#include "game/getaway/WheelRotator.h"

#include "engine/platform/Engine.h"
#include "engine/scene/Transform.h"

namespace game {

void WheelRotator::Update() {
    transform().Rotate(rotationSpeed * engine().time.deltaTime(), rotationSpace == Space::World);
}

}  // namespace game
