/*
 * Passes one on or off value to the whole group, skipping colliders that are gone.
 */
#include "game/heist/ColliderHider.h"

namespace game {

void ColliderHider::Awake() {
    ShowColliders(!defaultHideState);
}

void ColliderHider::ShowColliders(bool value) {
    for (const auto& collider : colliders) {
        if (collider)
            collider->SetEnabled(value);
    }
}

}  // namespace game
