#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace game {

class CarWindow;
class DoorLock;

// The driver's door: its hinge, the window and lock puzzles inside it, and the seam the slim
// jim slides into. Sits on the seam's object so that it hears the seam's trigger contacts.
class Door : public engine::Component {
public:
    // Authored.
    engine::Handle<engine::Transform> doorHinge;
    engine::Handle<CarWindow> window;
    engine::Handle<DoorLock> doorLock;
    engine::Handle<engine::Collider> col;

    // Back to shut: the hinge's local angles to zero.
    void CloseDoor();

    // A slim jim entering the seam stops moving instantly.
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
