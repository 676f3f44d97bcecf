#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: mixer parameters and the mute messages come later.
class AudioManager : public engine::Component {};

}  // namespace game
