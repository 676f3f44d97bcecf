#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
}

namespace game {

// The wheel clamp the blowtorch burns open.
// Not built yet beyond what the car uses: the clamp's object, its marker and the notification
// it gives when it breaks; the burning comes with the wheel-clamp work.
class WheelBoot : public engine::Component {
public:
    // Set by the car when the mission clamps a wheel; cleared by it once it has fired.
    std::function<void()> BootBroken;
    // Authored.
    engine::Handle<engine::Collider> col;
    // Shows where to torch; shown and hidden with the clamp.
    engine::Handle<engine::GameObject> markerObj;

    void BreakBoot() {
        if (markerObj)
            markerObj->SetActive(false);
        // A copy, so the car can clear the callback from inside it.
        if (std::function<void()> broken = BootBroken)
            broken();
    }
};

}  // namespace game
