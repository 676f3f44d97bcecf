/*
 * Ties the car's protections to the events that carry the heist forward. Init stores the mission
 * data, paints the car and arms the wheel step; InitializeSteps later arms the door, lid and
 * ignition. A beaten lock, a broken window, a hacked door and a car with no break-in step all end
 * in CarOpened, which publishes CarUnlocked at once and DoorOpened after a wait. The step fields
 * have to be copied in before Init, and Init has to come before InitializeSteps, because each
 * reads what the earlier one stored. Colour unlocks are kept in the preferences under the car's
 * name and a colour index.
 */
#include "game/heist/Car.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpawnEffect.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/core/Vibrations.h"
#include "game/heist/Door.h"
#include "game/puzzles/CarWindow.h"
#include "game/puzzles/DoorLock.h"
#include "game/puzzles/IgnitionBox.h"
#include "game/puzzles/ScrewsPuzzle.h"
#include "game/puzzles/WheelBoot.h"

namespace game {

namespace {

// Counted frame time of the engine-start rumble.
constexpr float kPurrSeconds = 1.5f;

// Accepts an empty handle, so callers can pass authored parts that a car model may lack.
void SetColliderEnabled(const engine::Handle<engine::Collider>& collider, bool value) {
    if (collider)
        collider->SetEnabled(value);
}

}  // namespace

void Car::Init(const LevelCars& evntMissionData, std::int32_t carColor, std::int32_t carReward) {
    if (wheelBoot)
        wheelBoot->gameObject().SetActive(false);
    missionData = evntMissionData;
    SetCarColor(carColor);
    reward = carReward;
    // The paint index is also the one UnlockCarColor writes later, so the colour the player wins
    // is the colour this car wears.
    colorToUnlock = carColor;
    // Reads wheelFixStep, so the mission's steps must already be on the car here.
    SetWheelFixMechanic();
}

// Call after Init: SetIgnitionMechanic passes on the ring puzzle from missionData, which Init
// fills.
void Car::InitializeSteps() {
    SetDoorOpeningMechanic();
    SetBoxOpeningMechanic();
    SetIgnitionMechanic();
    GameEvents::Subscribe<GameEvents::ReachedIgnition>(*this, &Car::OnReachedIgnition);
}

void Car::SetWheelFixMechanic() {
    if (!wheelBoot)
        return;
    // One flag drives the boot, its marker and the callback, so for a step other than WheelBoot
    // the boot is hidden and nothing is hooked to it.
    const bool clamped = wheelFixStep == WheelFixStep::WheelBoot;
    wheelBoot->gameObject().SetActive(clamped);
    if (wheelBoot->markerObj)
        wheelBoot->markerObj->SetActive(clamped);
    if (clamped) {
        // The callback holds a handle rather than a bare pointer, so it can test whether the car
        // still exists when the boot breaks.
        engine::Handle<Car> self(this);
        wheelBoot->BootBroken = [self] {
            if (self)
                self->OnBootBroken();
        };
    }
}

void Car::SetDoorOpeningMechanic() {
    CarWindow* window = door ? door->window.get() : nullptr;
    DoorLock* lock = door ? door->doorLock.get() : nullptr;
    // At most one of the two colliders ends up on. With breakWindow the window answers and the
    // door seam is off, with SlimJim it is the reverse, and with SliderHack or None both are off.
    if (window)
        SetColliderEnabled(window->col, breakInStep == BreakInStepType::breakWindow);
    if (door)
        SetColliderEnabled(door->col, breakInStep == BreakInStepType::SlimJim);

    engine::Handle<Car> self(this);
    switch (breakInStep) {
        case BreakInStepType::SliderHack:
            // Lives as long as the bus: the handler is skipped once the car is gone.
            GameEvents::Receive<GameEvents::DoorHacked>()
                ->Subscribe(this, &Car::OnDoorHacked)
                .Release();
            break;
        case BreakInStepType::SlimJim:
            if (lock) {
                lock->Unlocked = [self] {
                    if (self)
                        self->OnDoorUnlocked();
                };
            }
            break;
        case BreakInStepType::breakWindow:
            if (window) {
                window->WindowBroken = [self] {
                    if (self)
                        self->OnWindowBroken();
                };
            }
            break;
        case BreakInStepType::None:
            // The player opens the car as soon as it reaches the door.
            break;
    }
}

void Car::SetBoxOpeningMechanic() {
    if (puzzleBoxLid)
        puzzleBoxLid->Init(openLidStep);
}

void Car::SetIgnitionMechanic() {
    if (ignition)
        ignition->Init(IgnitionStep, this, missionData.ringHackPuzzle);
}

// The lock can be missing and the door still opens: sound, cleanup and effect are each optional,
// while CarOpened runs regardless.
void Car::OnDoorUnlocked() {
    if (carAudioSource && doorOpeningAudio)
        carAudioSource->PlayOneShot(doorOpeningAudio);
    // The puzzles call a copy of their callback, so it can be cleared from inside it.
    if (DoorLock* lock = door ? door->doorLock.get() : nullptr) {
        // Cleared so that the same lock can't open the car a second time.
        lock->Unlocked = nullptr;
        lock->gameObject().SetActive(false);
        if (doorOpenVFX)
            engine::SpawnEffect(scene(), *doorOpenVFX, lock->transform());
    }
    CarOpened();
}

void Car::OnWindowBroken() {
    if (door && door->window)
        door->window->WindowBroken = nullptr;
    CarOpened();
}

void Car::OnDoorHacked() {
    CarOpened();
}

void Car::OnBootBroken() {
    if (wheelBoot)
        wheelBoot->BootBroken = nullptr;
    GameEvents::Publish(GameEvents::ShowMessage{});
}

// The shared end of every break-in. PlayerController puts the tool away on CarUnlocked but walks
// on only at DoorOpened, which OpenDoor publishes once its wait is over.
void Car::CarOpened() {
    Vibrations::WarningVibration(engine());
    GameEvents::Publish(GameEvents::CarUnlocked{});
    GameEvents::Publish(GameEvents::ShowMessage{});
    StartCoroutine(OpenDoor(), "Car.OpenDoor");
}

// Without an animator the wait stays 0 and DoorOpened is still published, so a car with no door
// animation doesn't stall the mission.
engine::Task Car::OpenDoor() {
    float wait = 0;
    if (animator) {
        animator->SetTrigger("OpenDoor");
        // The state the trigger is about to leave: the animator takes it at its next update.
        wait = animator->GetCurrentAnimatorStateInfo(0).length;
    }
    co_await engine::WaitSeconds(wait);
    GameEvents::Publish(GameEvents::DoorOpened{});
}

// Triggers the animation and also zeroes the hinge through Door::CloseDoor; either part works when
// the other is absent.
void Car::CloseDoor() {
    if (animator)
        animator->SetTrigger("CloseDoor");
    if (door)
        door->CloseDoor();
}

void Car::CarPurr() {
    StartCoroutine(PurrSequence(), "Car.Purr");
}

engine::Task Car::PurrSequence() {
    Vibrations::HeavyVibration(engine());
    float counted = 0;
    // At a steady 60 frames per second each turn lasts two frames but counts one, 1/60 s. Reaching
    // 1.5 takes about 90 turns, so about 90 light pulses over 3 real seconds.
    while (counted < kPurrSeconds) {
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        // Only the second frame's time counts, so the rumble runs for twice the counted time.
        counted += engine().time.deltaTime();
        Vibrations::LightVibration(engine());
    }
}

void Car::SetCarColor(std::int32_t colorIndex) {
    if (carPartRenderers.empty())
        return;
    // With 4 colours, 0 to 3 pass, while 4 and -1 are logged and the present paint stays.
    if (colorIndex < 0 || static_cast<std::size_t>(colorIndex) >= carColors.size()) {
        engine().log.Error(gameObject().name() + ": no paint colour " + std::to_string(colorIndex));
        return;
    }
    SetCarColor(carColors[static_cast<std::size_t>(colorIndex)]);
}

void Car::SetCarColor(engine::Color color) {
    for (const auto& renderer : carPartRenderers) {
        if (renderer)
            renderer->material().color = color;
    }
}

void Car::SelectRandomColor() {
    // An empty palette has no index to draw, so the paint is left alone.
    if (carColors.empty())
        return;
    const int pick = engine().random.Range(0, static_cast<int>(carColors.size()));
    SetCarColor(carColors[static_cast<std::size_t>(pick)]);
}

// Sorts the palette into two lists, keeping its order. Unlocking writes only the preference, so
// the lists show a new unlock only after this has run again.
void Car::CheckUnlockedColors() {
    unlockedColors.clear();
    lockedColors.clear();
    const engine::PrefsStore& prefs = engine().prefs();
    for (std::size_t i = 0; i < carColors.size(); ++i) {
        // The key is built from the car's name and the colour's position, so renaming a car or
        // reordering carColors changes which saved unlock applies to which colour.
        const auto key = PrefKeys::CarColorUnlocked(carDetails.CarInfoName, static_cast<int>(i));
        (ReadPref(prefs, key) == 1 ? unlockedColors : lockedColors).push_back(carColors[i]);
    }
}

// Unlocks the colour given to Init, so it is meant for a car that has been through it; before that
// colorToUnlock is 0.
void Car::UnlockCarColor() {
    UnlockIndex(colorToUnlock);
    GameEvents::Publish(GameEvents::EnableCollectionBadge{});
}

void Car::UnlockColor() {
    UnlockIndex(0);
}

void Car::UnlockAllColors() {
    for (std::size_t i = 0; i < carColors.size(); ++i)
        UnlockIndex(static_cast<int>(i));
}

void Car::UnlockIndex(int index) {
    WritePref(engine().prefs(), PrefKeys::CarColorUnlocked(carDetails.CarInfoName, index), 1);
}

void Car::OnReachedIgnition() {
    SetColliderEnabled(puzzleBoxCollider, false);
}

}  // namespace game
