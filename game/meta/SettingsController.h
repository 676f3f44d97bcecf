#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: the settings panel comes later.
class SettingsController : public engine::Component {
public:
    void Init() {}
};

}  // namespace game
