/*
 * Gives the phases a common aim point and a frame-by-frame wait, which BetweenTaps joins to the
 * release of the finger.
 */
#include "tools/autoplay/PhaseKit.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/scene/Transform.h"
#include "tools/autoplay/Finger.h"

namespace tools {

engine::Vector3 AimPointOf(const engine::GameObject& object) {
    const auto* volume = object.GetComponent<engine::Collider>();
    return volume ? volume->bounds().center() : object.transform().position();
}

// Tested before subtracting, so the frame that uses up the pause still counts as waiting.
bool Pause::Running(const Finger& finger) {
    if (!running())
        return false;
    left_ -= finger.engine().time.unscaledDeltaTime();
    return true;
}

bool BetweenTaps(Finger& finger, Pause& wait) {
    if (finger.down()) {
        // The release takes a frame of its own; the wait starts counting on the next one.
        finger.Release();
        return true;
    }
    return wait.Running(finger);
}

}  // namespace tools
