/*
 * Sets up one ignition puzzle out of three and turns its completion into the end of the game. Init
 * stores the type, shows and initialises the matching part, then subscribes to the events.
 * GetCamPosition and the arrival and wheel handlers read the stored type, so they need Init to
 * have run first.
 */
#include "game/puzzles/IgnitionBox.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameEvents.h"
#include "game/hotwire/CablesPuzzle.h"
#include "game/puzzles/IgnitionHack.h"
#include "game/puzzles/IgnitionJam.h"

namespace game {

namespace {

// An unset part is skipped, so a box may be authored without some of the puzzles.
template <class T>
void ShowOnlyFor(const engine::Handle<T>& part, bool shown) {
    if (part)
        part->gameObject().SetActive(shown);
}

}  // namespace

void IgnitionBox::Init(IgnitionStepType stepType, engine::Handle<CarBody> owner,
                       Difficulty ringDifficulty) {
    type = stepType;
    car = owner;
    // All three parts are set each time, so None leaves every one of them hidden.
    ShowOnlyFor(ignitionJam, type == IgnitionStepType::ScrewdriverKey);
    ShowOnlyFor(ignitionHack, type == IgnitionStepType::CircleHack);
    ShowOnlyFor(ignitionCables, type == IgnitionStepType::Wires);

    switch (type) {
        case IgnitionStepType::Wires:
            if (ignitionCables)
                ignitionCables->Init();
            break;
        case IgnitionStepType::ScrewdriverKey:
            if (ignitionJam)
                ignitionJam->Init();
            break;
        case IgnitionStepType::CircleHack:
            if (ignitionHack)
                ignitionHack->Init(ringDifficulty);
            break;
        case IgnitionStepType::None:
            break;
    }

    using E = GameEvents;
    E::Subscribe<E::ReachedIgnition>(*this, &IgnitionBox::OnReachedIgnition);
    E::Subscribe<E::IgnitionStepComplete>(*this, &IgnitionBox::OnIgnitionStepComplete);
    E::Subscribe<E::TurnOffWheel>(*this, &IgnitionBox::OnTurnOffWheel);
}

// Until Init has run the type is None and the result is null, so a caller has to allow for that.
engine::Handle<engine::Transform> IgnitionBox::GetCamPosition() const {
    switch (type) {
        case IgnitionStepType::Wires:
            return digitalCablesPos;
        case IgnitionStepType::ScrewdriverKey:
            return keyJammingPos;
        case IgnitionStepType::None:
            return nullptr;
        case IgnitionStepType::CircleHack:
            break;
    }
    return hackPhonePos;
}

void IgnitionBox::OnReachedIgnition() {
    if (workLight)
        workLight->SetActive(true);
    // The cable box opens as the player arrives, not at mission start.
    if (type == IgnitionStepType::Wires && ignitionCables)
        ignitionCables->DropLid();
}

// Sets the wheel's state outright: off for CircleHack, on for the other types, whatever it was
// before.
void IgnitionBox::OnTurnOffWheel() {
    // The hack is worked on a phone held where the wheel would block the view.
    if (car && car->steeringWheel)
        car->steeringWheel->SetActive(type != IgnitionStepType::CircleHack);
}

void IgnitionBox::OnIgnitionStepComplete() {
    GameEvents::Publish(GameEvents::GameOver{true});
}

}  // namespace game
