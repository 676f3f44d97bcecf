#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
}

namespace game {

class Cable;

// One loose end of a cut cable, with a trigger volume: while the finger drags it, touching the
// end of another cable sparks and counts as an attempt to start the engine.
class CableTrigger : public engine::Component {
public:
    // Authored.
    engine::Handle<Cable> cable;
    bool bottom = false;  // which half: held to one side of the finger or the other

    bool Moving = false;  // under the finger

    bool Bottom() const { return bottom; }

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
