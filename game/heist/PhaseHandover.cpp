/*
 * Reaches through the car and the player's tools on behalf of the phases, checking each link on
 * the way so that a missing part turns the call into a no-op, a null or false. PlayerController
 * builds a fresh one from its handles for each call, which matters because the two pointers are
 * bare and not owned. The methods are const only towards this object: several change colliders,
 * tools and hacks they reach.
 */
#include "game/heist/PhaseHandover.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/heist/Car.h"
#include "game/heist/ColliderHider.h"
#include "game/heist/Door.h"
#include "game/heist/ToolsHolder.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/puzzles/CircleHackController.h"
#include "game/puzzles/DoorLock.h"
#include "game/puzzles/HackingPhone.h"
#include "game/puzzles/IgnitionBox.h"
#include "game/puzzles/Screwdriver.h"
#include "game/puzzles/ScrewsPuzzle.h"
#include "game/puzzles/SliderHackController.h"
#include "game/puzzles/SlimJim.h"

namespace game {

using engine::Handle;
using engine::Transform;

void PhaseHandover::GiveSlimJimTheLock() const {
    if (!car_ || !tools_)
        return;
    // GetTool looks up by type, and the cast yields null if the tool found is of another class, so
    // the position is set only on a real SlimJim.
    auto* slimJim = dynamic_cast<SlimJim*>(tools_->GetTool(ToolType::SlimJim));
    const Door* door = car_->door.get();
    if (slimJim && door && door->doorLock)
        slimJim->doorLockPos = &door->doorLock->transform();
}

ColliderHider* PhaseHandover::DoorColliders() const {
    if (!car_ || !car_->door)
        return nullptr;
    // The hider is looked for on the Door's own object, the seam, and nowhere else.
    return car_->door->gameObject().GetComponent<ColliderHider>();
}

ColliderHider* PhaseHandover::SeatBoxColliders() const {
    if (!car_ || !car_->puzzleBoxCollider)
        return nullptr;
    // Searches upwards from the collider, as the hider may sit higher in the seat box than the
    // collider does.
    return car_->puzzleBoxCollider->gameObject().GetComponentInParent<ColliderHider>();
}

// Turns off just the box and lid colliders, one by one; the rest of the box's group is hidden by
// its ColliderHider when the player arrives at the ignition.
void PhaseHandover::DisableSeatBoxColliders() const {
    if (!car_)
        return;
    if (car_->puzzleBoxCollider)
        car_->puzzleBoxCollider->SetEnabled(false);
    if (car_->puzzleBoxLid && car_->puzzleBoxLid->lid) {
        if (auto* lidCollider = car_->puzzleBoxLid->lid->GetComponent<engine::Collider>())
            lidCollider->SetEnabled(false);
    }
}

// Decides whether a car without a lid step still gets a cable box phase. A box with no steps
// counts the same as no box.
bool PhaseHandover::BoxHasHotwireSteps(const engine::SceneManager& scenes) const {
    // The seat box placed for this mission is an instance of the mission's box template.
    const PuzzleBox* box = nullptr;
    if (car_ && car_->puzzleBoxCollider)
        box = car_->puzzleBoxCollider->gameObject().GetComponentInParent<PuzzleBox>();
    // Reached when the car has no box collider or no PuzzleBox is found above it; then one found
    // in the scene stands in.
    if (!box)
        box = scenes.FindObjectOfType<PuzzleBox>();
    return box && !box->steps.empty();
}

ColliderHider* PhaseHandover::IgnitionColliders() const {
    if (!car_ || !car_->ignition)
        return nullptr;
    return car_->ignition->gameObject().GetComponent<ColliderHider>();
}

Handle<Transform> PhaseHandover::IgnitionCamPosition() const {
    if (!car_ || !car_->ignition)
        return nullptr;
    return car_->ignition->GetCamPosition();
}

Screwdriver* PhaseHandover::HandScrewdriver() const {
    return tools_ ? dynamic_cast<Screwdriver*>(tools_->GetTool(ToolType::ScrewDriver)) : nullptr;
}

// Forced into the key hole the screwdriver is held short and small, tilted down into the lock.
void PhaseHandover::PrepareScrewdriverForIgnition() const {
    // Changes the pose only. PlayerController calls this before handing the screwdriver over and
    // JamIgnition after, so the tool comes into the hand already in its ignition pose.
    Screwdriver* screwdriver = HandScrewdriver();
    if (!screwdriver)
        return;
    if (engine::Transform* model = screwdriver->model.get())
        model->SetLocalEulerAngles({-20, 0, 0});
    screwdriver->distanceFromCam = 0.1f;
    screwdriver->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
}

void PhaseHandover::JamIgnition() const {
    if (Screwdriver* screwdriver = HandScrewdriver())
        screwdriver->Jam();
}

void PhaseHandover::StartSliderHack(const LevelCars& mission) const {
    // The phone carries a controller for each hack; this starts the slider one and StartRingHack
    // the ring one, each with its own puzzle from the mission.
    auto* phone =
        tools_ ? dynamic_cast<HackingPhone*>(tools_->GetTool(ToolType::HackingTool)) : nullptr;
    if (phone && phone->sliderHackController)
        phone->sliderHackController->Init(mission.sliderHackPuzzle);
}

void PhaseHandover::StartRingHack(const LevelCars& mission) const {
    auto* phone =
        tools_ ? dynamic_cast<HackingPhone*>(tools_->GetTool(ToolType::HackingTool)) : nullptr;
    if (phone && phone->circleHackController)
        phone->circleHackController->Init(mission.ringHackPuzzle);
}

}  // namespace game
