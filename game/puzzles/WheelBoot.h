#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
struct Template;
}  // namespace engine

namespace game {

// The clamp on a wheel, the blowtorch's target. Its object carries the collider the flame must
// touch; the torch does the burning and tells the clamp when it is through.
class WheelBoot : public engine::Component {
public:
    // The animator state the clamp plays as it springs open.
    static constexpr const char* kBreakState = "WheelBoot_Break";
    // Seconds from the break until the clamp's object switches itself off.
    static constexpr float kRemoveDelay = 3;

    // Set by the car when the mission clamps a wheel; cleared by it once it has fired.
    std::function<void()> BootBroken;
    // Authored.
    engine::Handle<engine::Collider> col;
    engine::Handle<engine::Animator> animator;
    const engine::Template* breakVFX = nullptr;
    // The glowing spot the flame leaves; the torch grows it while it cuts.
    engine::Handle<engine::ParticleSystem> burnSpotVFX;
    // Shows where to torch; shown and hidden with the clamp.
    engine::Handle<engine::GameObject> markerObj;

    // The clamp is cut through: marker and collider off, a heavy buzz, BootBroken, and the
    // clamp's object off kRemoveDelay seconds later.
    void BreakBoot();

private:
    engine::Task Remove();
};

}  // namespace game
