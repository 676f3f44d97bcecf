#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: the level-complete panels come later.
class LevelCompleteController : public engine::Component {};

}  // namespace game
