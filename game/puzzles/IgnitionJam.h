#pragma once

#include "engine/scene/Component.h"

namespace game {

// The key-hole look of a jammed ignition. Its object is shown only when the screwdriver is the
// way in; the work itself is the screwdriver's (and the KeyHole's poses).
class IgnitionJam : public engine::Component {
public:
    // Called by the ignition box when the mission jams the ignition; nothing to set up.
    void Init() { initialized = true; }

    bool initialized = false;
};

}  // namespace game
