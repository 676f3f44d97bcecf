/*
 * Finds aim points on objects and spaces out taps for the phases; each caller owns its wait
 * counter and sets it when it presses.
 */
#include "tools/autoplay/PhaseKit.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "tools/autoplay/Finger.h"

namespace tools {

engine::Vector3 AimPointOf(const engine::GameObject& object) {
    const auto* volume = object.GetComponent<engine::Collider>();
    return volume ? volume->bounds().center() : object.transform().position();
}

bool BetweenTaps(Finger& finger, int& wait) {
    if (finger.down()) {
        // Releasing takes a frame of its own, so a wait of 4 blocks five frames.
        finger.Release();
        return true;
    }
    if (wait > 0) {
        --wait;
        return true;
    }
    return false;
}

}  // namespace tools
