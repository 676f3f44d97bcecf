#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace game {

// The ignition key hole: the three poses the screwdriver passes through when it jams it.
class KeyHole : public engine::Component {
public:
    // Authored: in front of the hole, inserted, and rammed home.
    engine::Handle<engine::Transform> openingPos;
    engine::Handle<engine::Transform> insertPos;
    engine::Handle<engine::Transform> jamPos;
};

}  // namespace game
