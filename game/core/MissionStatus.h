#pragma once

#include "engine/scene/Component.h"

namespace game {

// What the screens ask of the game manager. The game manager derives from it, so a screen holds
// it without depending on the game flow above the screens.
class MissionStatus : public engine::Component {
public:
    // "Level Started" went out for the attempt in play, which has no result yet.
    virtual bool missionUnderWay() const = 0;
};

}  // namespace game
