#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

// The gap in the seat-box lid that the screwdriver wedges itself into and levers open.
class WedgePoint : public engine::Component {
public:
    // Authored. The screwdriver turns toward startPoint while levering (sparks fly there) and
    // sits at endPoint once wedged in.
    engine::Handle<engine::Transform> startPoint;
    engine::Handle<engine::Transform> endPoint;
    // Enabled only for the wedge kind: the screwdriver wedges in only where it is enabled.
    engine::Handle<engine::Collider> col;
    // Set by the lid puzzle for the wedge kind.
    std::function<void()> Opened;

    void Open();
};

}  // namespace game
