#include "game/heist/WorkLamp.h"

#include "game/core/GameEvents.h"

namespace game {

void WorkLamp::Awake() {
    SetLit(false);
    using E = GameEvents;
    E::Receive<E::ReachedDoor>()->TakeUntilDestroy(*this).Subscribe(
        [this](const E::ReachedDoor&) { SetLit(true); });
    // Stages a mission can start at (a test, a mission without a door) light it too.
    E::Receive<E::ReachedBoxLid>()->TakeUntilDestroy(*this).Subscribe(
        [this](const E::ReachedBoxLid&) { SetLit(true); });
    E::Receive<E::ReachedCableBox>()->TakeUntilDestroy(*this).Subscribe(
        [this](const E::ReachedCableBox&) { SetLit(true); });
    E::Receive<E::ReachedIgnition>()->TakeUntilDestroy(*this).Subscribe(
        [this](const E::ReachedIgnition&) { SetLit(true); });
    E::Receive<E::GameOver>()->TakeUntilDestroy(*this).Subscribe(
        [this](const E::GameOver&) { SetLit(false); });
}

void WorkLamp::SetLit(bool on) {
    if (lamp)
        lamp->SetEnabled(on);
}

}  // namespace game
