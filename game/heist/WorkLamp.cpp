#include "game/heist/WorkLamp.h"

#include "game/core/GameEvents.h"

namespace game {

void WorkLamp::Awake() {
    SetLit(false);
    using E = GameEvents;
    E::Subscribe<E::ReachedDoor>(*this, [this](const E::ReachedDoor&) { SetLit(true); });
    // Stages a mission can start at (a test, a mission without a door) light it too.
    E::Subscribe<E::ReachedBoxLid>(*this, [this](const E::ReachedBoxLid&) { SetLit(true); });
    E::Subscribe<E::ReachedCableBox>(*this, [this](const E::ReachedCableBox&) { SetLit(true); });
    E::Subscribe<E::ReachedIgnition>(*this, [this](const E::ReachedIgnition&) { SetLit(true); });
    E::Subscribe<E::GameOver>(*this, [this](const E::GameOver&) { SetLit(false); });
}

void WorkLamp::SetLit(bool on) {
    if (lamp)
        lamp->SetEnabled(on);
}

}  // namespace game
