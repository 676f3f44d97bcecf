#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: the first-run start screen comes later.
class StartScreenController : public engine::Component {
public:
    void Init() {}
};

}  // namespace game
