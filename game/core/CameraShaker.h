#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: the shake itself comes with the feedback work.
class CameraShaker : public engine::Component {
public:
    void Shake() {}
};

}  // namespace game
