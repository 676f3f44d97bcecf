#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace game {

// The part of the stealable car that the puzzles it holds and the hotwire countdown reach: the
// car derives from it, so they hold their car without depending on the rest of it.
class CarBody : public engine::Component {
public:
    // Authored.
    float alarmTime = 60;  // seconds on the hotwire countdown
    engine::Handle<engine::GameObject> steeringWheel;
};

}  // namespace game
