#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: days and pips come later.
class DaySystemController : public engine::Component {
public:
    void Init() {}
};

}  // namespace game
