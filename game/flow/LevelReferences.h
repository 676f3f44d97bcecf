#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace game {

// The two places every street scene provides: where the car is parked, where the player starts.
class LevelReferences : public engine::Component {
public:
    engine::Handle<engine::Transform> carSpawnPos;
    engine::Handle<engine::Transform> playerStartPosition;
};

}  // namespace game
