#pragma once

#include "engine/scene/Component.h"

namespace game {

// The walking sway of the first-person camera; the game switches it on and off (the component's
// enabled flag) and says whether the player is walking.
// Not built yet: the sway itself comes with the player.
class HeadBob : public engine::Component {
public:
    bool bobbing = false;
};

}  // namespace game
