#include "game/heist/Door.h"

#include "engine/scene/GameObject.h"
#include "game/core/Equipment.h"

namespace game {

void Door::CloseDoor() {
    if (doorHinge)
        doorHinge->SetLocalEulerAngles(engine::Vector3(0));
}

void Door::OnTriggerEnter(engine::Collider& other) {
    // The slim jim is the only tool of its type; asking the base keeps the door free of the
    // puzzle's header.
    if (auto* tool = other.gameObject().GetComponent<Equipment>();
        tool && tool->type == ToolType::SlimJim)
        tool->instantMovement = false;
}

}  // namespace game
