#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/core/LevelCars.h"

namespace engine {
class SceneManager;
}

namespace game {

class Car;
class ColliderHider;
class Screwdriver;
class ToolsHolder;

// What the player's phases ask of the car's puzzles and the hand's tools as they arrive: the
// colliders to wake or hide, the tools to prepare, the hacks to start. Any of them may be
// missing (a car without a door, a hand without the tool); then the call does nothing.
class PhaseHandover {
public:
    PhaseHandover(Car* car, ToolsHolder* tools) : car_(car), tools_(tools) {}

    // The door's parts.
    void GiveSlimJimTheLock() const;
    ColliderHider* DoorColliders() const;
    // The seat box's.
    ColliderHider* SeatBoxColliders() const;
    void DisableSeatBoxColliders() const;
    // Whether the mission's seat box has hotwiring to do (the box placed for it, else any).
    bool BoxHasHotwireSteps(const engine::SceneManager& scenes) const;
    // The ignition's.
    ColliderHider* IgnitionColliders() const;
    engine::Handle<engine::Transform> IgnitionCamPosition() const;
    void PrepareScrewdriverForIgnition() const;
    void JamIgnition() const;
    // The phone's two hacks, with the mission's puzzle.
    void StartSliderHack(const LevelCars& mission) const;
    void StartRingHack(const LevelCars& mission) const;

private:
    Screwdriver* HandScrewdriver() const;

    Car* car_;
    ToolsHolder* tools_;
};

}  // namespace game
