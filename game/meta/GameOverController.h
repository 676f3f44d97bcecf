#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: the game-over screen and its retry come later.
class GameOverController : public engine::Component {
public:
    void Init() {}
};

}  // namespace game
