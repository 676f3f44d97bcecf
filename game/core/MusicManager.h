#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: the music sources and clip lists come later.
class MusicManager : public engine::Component {
public:
    int musicClipCount = 1;  // the game music list; must hold at least one clip
    void PlayMusic(int /*clipIndex*/) {}
};

}  // namespace game
