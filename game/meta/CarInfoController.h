#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: the car info card comes later.
class CarInfoController : public engine::Component {};

}  // namespace game
