/*
 * Leads the player through the heist, one phase at a time: wheel, door, seat box lid, cable box,
 * ignition, leaving out those the car doesn't need. An event that ends a phase makes its handler
 * choose the next walk; the walk is a coroutine that ends in an arrival method, which announces
 * the place, gives a hint and hands over a tool. The puzzle then publishes the event that starts
 * the next turn. When no phase is left, GameOver is published as a win. The current car, the
 * mission and the tool landing position are shared by all these steps.
 */
#include "game/heist/PlayerController.h"

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/heist/Car.h"
#include "game/heist/ColliderHider.h"
#include "game/heist/ToolsHolder.h"
#include "game/puzzles/IgnitionBox.h"

namespace game {

using engine::Handle;
using engine::Transform;
using engine::Vector3;

void PlayerController::Start() {
    // Has to be set before the HandTool call below, which passes this position on.
    currentToolLandingPos = landingPosOutsideCar;
    GameEvents::Subscribe<GameEvents::WheelFixed>(*this, &PlayerController::OnWheelFixed);
    GameEvents::Subscribe<GameEvents::CarUnlocked>(*this, &PlayerController::OnCarUnlocked);
    GameEvents::Subscribe<GameEvents::DoorOpened>(*this, &PlayerController::OnDoorOpened);
    GameEvents::Subscribe<GameEvents::LidRemoved>(*this, &PlayerController::OnLidRemoved);
    GameEvents::Subscribe<GameEvents::BoxPhaseFinished>(*this,
                                                        &PlayerController::OnBoxPhaseFinished);
    GameEvents::Subscribe<GameEvents::ToolRequirement>(*this, &PlayerController::OnToolRequirement);
    // GameOver has two handlers: the tools are hidden on a win and on a loss, while the sound
    // plays only on a win.
    GameEvents::Subscribe<GameEvents::GameOver>(*this, &PlayerController::HideToolsHolder);
    GameEvents::Subscribe<GameEvents::GameOver>(*this, &PlayerController::OnGameOver);
    HandTool(ToolType::None);
}

// ---- The game manager's calls

void PlayerController::MissionStart(Handle<Car> car, const LevelCars& missionData) {
    targetCar = car;
    // Kept as a copy because the slider, pipe and ring puzzles are read from it phases later.
    mission = missionData;
    if (!targetCar)
        return;
    if (targetCar->wheelFixStep != WheelFixStep::None)
        StartCoroutine(WalkToWheel(), "Player.WalkToWheel");
    else
        StartCoroutine(WalkToDoor(), "Player.WalkToDoor");
}

void PlayerController::MovePlayer(Transform& target, bool useHeadBob, float fov, float time) {
    // Stops the earlier move first, so two coroutines don't pull the camera towards different
    // targets. Only moves started here are held in these handles; the phase walks are not.
    StopCoroutine(fovChange_);
    StopCoroutine(positionMove_);
    fovChange_ = StartCoroutine(ChangeFieldOfView(fov, time), "Player.ChangeFieldOfView");
    positionMove_ = StartCoroutine(MoveToPosition(&target, useHeadBob, time), "Player.MovePlayer");
}

void PlayerController::SetPlayerTransform(const Transform& t) {
    transform().SetPositionAndRotation(t.position(), t.rotation());
    // The far view for outdoors; arriving at the box lid shortens it to 10.
    SetCameraFarPlane(70);
}

void PlayerController::LookDown() {
    // The factor grows by twice the frame time: half a second.
    StopCoroutine(look_);
    look_ = StartCoroutine(LookTo(Vector3(kLookDownPitch, 0, 0), 0.5f), "Player.LookDown");
}

void PlayerController::LookUp(float degrees, float time) {
    // An unfinished turn would go on changing the pitch and override the new one, even when that
    // is set at once below.
    StopCoroutine(look_);
    // A time of zero or less turns the holder within this call, with no coroutine.
    if (time <= 0) {
        if (camHolder)
            camHolder->SetLocalEulerAngles(Vector3(degrees, 0, 0));
        return;
    }
    look_ = StartCoroutine(LookTo(Vector3(degrees, 0, 0), time), "Player.LookUp");
}

// ---- Phase order

void PlayerController::OnWheelFixed() {
    if (!targetCar)
        return;
    HandTool(ToolType::None);
    StartCoroutine(WalkToDoor(), "Player.WalkToDoor");
}

// Only empties the hand. The next walk waits for DoorOpened, so the player doesn't move in while
// the door is still opening.
void PlayerController::OnCarUnlocked() {
    if (!targetCar)
        return;
    HandTool(ToolType::None);
}

void PlayerController::OnDoorOpened() {
    if (!targetCar)
        return;
    // The order of the tests is the order of the phases. A car with a lid step goes under the
    // seat; one without, whose box has wiring to do, reports its lid as removed and so enters the
    // box phase through OnLidRemoved; one with neither goes to the ignition, or wins at once if
    // that has no step either.
    if (targetCar->openLidStep != OpenLidStepType::None)
        StartCoroutine(MoveUnderSeat(), "Player.MoveUnderSeat");
    else if (Handover().BoxHasHotwireSteps(engine().scenes))
        GameEvents::Publish(GameEvents::LidRemoved{OpenLidStepType::None});
    else if (targetCar->IgnitionStep == IgnitionStepType::None)
        GameEvents::Publish(GameEvents::GameOver{true});
    else
        StartCoroutine(MoveToIgnition(2), "Player.MoveToIgnition");
}

// The message's lid type isn't needed: MoveCloserToBox reads the step from the car.
void PlayerController::OnLidRemoved(const GameEvents::LidRemoved& /*msg*/) {
    if (!targetCar)
        return;
    StartCoroutine(MoveCloserToBox(), "Player.MoveCloserToBox");
}

void PlayerController::OnBoxPhaseFinished() {
    if (!targetCar)
        return;
    // The box was the last obstacle if there is no ignition step. Otherwise the move takes 1
    // rather than the 2 used from the door, as the player is already inside.
    if (targetCar->IgnitionStep == IgnitionStepType::None)
        GameEvents::Publish(GameEvents::GameOver{true});
    else
        StartCoroutine(MoveToIgnition(1), "Player.MoveToIgnition");
}

// Lets a puzzle change the tool in mid-phase; it lands at the position of the phase the player is
// in.
void PlayerController::OnToolRequirement(const GameEvents::ToolRequirement& msg) {
    HandTool(msg.tool);
}

void PlayerController::HideToolsHolder() {
    if (toolsHolder)
        toolsHolder->gameObject().SetActive(false);
}

void PlayerController::OnGameOver(const GameEvents::GameOver& msg) {
    if (msg.win && playerAS)
        playerAS->Play();
}

// ---- Walks

engine::Task PlayerController::WalkToWheel() {
    // The car is tested again because it may be gone by the time the coroutine body runs; the
    // destination is then empty.
    Handle<Transform> dest = targetCar ? targetCar->carPositions.wheelFix : nullptr;
    co_await MoveToPosition(dest, true, travelTime);
    ArrivedAtWheel();
}

engine::Task PlayerController::WalkToDoor() {
    // Done before the walk, so the slim jim already has the lock's position when it is handed over
    // on arrival.
    Handover().GiveSlimJimTheLock();
    Handle<Transform> dest = targetCar ? targetCar->carPositions.outsideDoor : nullptr;
    co_await MoveToPosition(dest, true, travelTime);
    ArrivedAtCarDoor();
}

engine::Task PlayerController::MoveUnderSeat() {
    Handle<Transform> dest;
    if (targetCar) {
        // Screws are worked on from under the driver's side; any other lid step uses the wedging
        // position.
        dest = targetCar->openLidStep == OpenLidStepType::Screws
                   ? targetCar->carPositions.underDriverSide
                   : targetCar->carPositions.wedgingPosition;
    }
    co_await MoveToPosition(dest, true, 2);
    ArrivedAtBoxLid();
}

engine::Task PlayerController::MoveCloserToBox() {
    HandTool(ToolType::None);
    // Without a lid to work on, the walk in is the whole approach: slower.
    const bool noLid = targetCar && targetCar->openLidStep == OpenLidStepType::None;
    Handle<Transform> dest = targetCar ? targetCar->carPositions.closerToBox : nullptr;
    // With a lid the player is already at the seat and covers the last bit in 0.5; coming straight
    // from the door it takes 1.75.
    co_await MoveToPosition(dest, false, noLid ? 1.75f : 0.5f);
    ArrivedAtCableBox();
}

engine::Task PlayerController::MoveToIgnition(float time) {
    // Clears the camera's own offset, so that it sits exactly on its parent for the close work at
    // the ignition.
    if (Transform* cam = CameraTransform())
        cam->SetLocalPosition(Vector3(0));
    GameEvents::Publish(GameEvents::TurnOffWheel{});
    // Switched off before the move, so the box can't catch touches while the player is on the way.
    Handover().DisableSeatBoxColliders();
    co_await MoveToPosition(Handover().IgnitionCamPosition(), false, time);
    ArrivedAtIgnition();
}

// ---- Arrivals

void PlayerController::ArrivedAtWheel() {
    GameEvents::Publish(GameEvents::ReachedWheel{});
    if (targetCar && targetCar->wheelFixStep == WheelFixStep::WheelBoot) {
        Hint(OnBoardingType::blowtorch);
        HandTool(ToolType::Blowtorch);
    }
}

void PlayerController::ArrivedAtCarDoor() {
    // Set before any tool is handed out below, because HandTool without a position uses this one.
    currentToolLandingPos = landingPosOutsideCar;
    GameEvents::Publish(GameEvents::ReachedDoor{});
    if (!targetCar)
        return;
    switch (targetCar->breakInStep) {
        case BreakInStepType::breakWindow:
            Hint(OnBoardingType::BreakDoorWindow);
            HandTool(ToolType::Hammer);
            break;
        case BreakInStepType::SlimJim:
            Hint(OnBoardingType::SlimJimDoor);
            HandTool(ToolType::SlimJim);
            break;
        case BreakInStepType::SliderHack:
            Hint(OnBoardingType::SliderHack);
            // The phone gets a position made for it instead of the shared landing one, and is
            // handed over before its hack starts.
            HandTool(ToolType::HackingTool, CreateTempPos());
            Handover().StartSliderHack(mission);
            break;
        case BreakInStepType::None:
            // Nothing to beat, so the car opens at once, and its DoorOpened event leads on to the
            // next phase.
            targetCar->CarOpened();
            break;
    }
}

void PlayerController::ArrivedAtBoxLid() {
    currentToolLandingPos = landingPosPuzzleBox;
    GameEvents::Publish(GameEvents::ReachedBoxLid{});
    // The door's colliders go off and the seat box's come on, so that a touch meant for the lid
    // isn't taken by the door.
    if (ColliderHider* door = Handover().DoorColliders())
        door->ShowColliders(false);
    if (ColliderHider* box = Handover().SeatBoxColliders())
        box->ShowColliders(true);
    // Both kinds of lid are opened with the screwdriver, so only the hint depends on the step.
    const bool screws = targetCar && targetCar->openLidStep == OpenLidStepType::Screws;
    Hint(screws ? OnBoardingType::UnscrewLid : OnBoardingType::WedgeLid);
    HandTool(ToolType::ScrewDriver);
    SetCameraFarPlane(10);
}

void PlayerController::ArrivedAtCableBox() {
    // Without a lid the box is reached straight from the door: its parts wake here instead of
    // at the lid, or no tap would reach them.
    if (targetCar && targetCar->openLidStep == OpenLidStepType::None) {
        if (ColliderHider* door = Handover().DoorColliders())
            door->ShowColliders(false);
        if (ColliderHider* box = Handover().SeatBoxColliders())
            box->ShowColliders(true);
    }
    Hint(OnBoardingType::HighlightTimeline);
    // Sent ahead of ReachedCableBox, so the difficulty is known before the phase is announced.
    GameEvents::Publish(GameEvents::SetPipeDifficulty{mission.pipesPuzzle});
    GameEvents::Publish(GameEvents::ReachedCableBox{});
}

void PlayerController::ArrivedAtIgnition() {
    GameEvents::Publish(GameEvents::ReachedIgnition{});
    // Moved here before the switch, so the screwdriver and the wire cutter land at the ignition
    // and not at the seat box.
    currentToolLandingPos = landingPosIgnition;
    if (ColliderHider* box = Handover().SeatBoxColliders())
        box->ShowColliders(false);
    if (ColliderHider* ignition = Handover().IgnitionColliders())
        ignition->ShowColliders(true);
    IgnitionStepType type = IgnitionStepType::None;
    // The ignition's own type wins over the step copied from the mission; the copied step counts
    // only for a car without an ignition object.
    if (targetCar)
        type = targetCar->ignition ? targetCar->ignition->type : targetCar->IgnitionStep;
    switch (type) {
        case IgnitionStepType::ScrewdriverKey:
            Hint(OnBoardingType::ignitionJam);
            // These three calls keep their order: the screwdriver is posed, then handed over, then
            // jammed into the lock.
            Handover().PrepareScrewdriverForIgnition();
            HandTool(ToolType::ScrewDriver);
            Handover().JamIgnition();
            break;
        case IgnitionStepType::Wires:
            Hint(OnBoardingType::cutCables);
            HandTool(ToolType::WireCutter);
            break;
        case IgnitionStepType::CircleHack:
            HandTool(ToolType::HackingTool, CreateTempPos());
            Handover().StartRingHack(mission);
            Hint(OnBoardingType::CircleHack);
            break;
        case IgnitionStepType::None:
            break;
    }
    // Everything of interest is now very close. The screwdriver's distanceFromCam is set to 0.1,
    // which a near plane of 0.01 leaves in view.
    SetClipPlanes(0.01f, 10);
}

// ---- Touch input

void PlayerController::Update() {
    FollowTouch(engine(), toolsHolder.get());
}

// ---- Helpers

PhaseHandover PlayerController::Handover() const {
    // Built anew for each call, so it follows the present car and tools; either may be null, which
    // PhaseHandover allows for.
    return PhaseHandover(targetCar.get(), toolsHolder.get());
}

void PlayerController::HandTool(ToolType tool) {
    // Uses the landing position as it is now, so an arrival has to change it before calling this.
    HandTool(tool, currentToolLandingPos);
}

void PlayerController::HandTool(ToolType tool, Handle<Transform> landingPos) {
    if (toolsHolder)
        toolsHolder->SetActiveTool(tool, std::move(landingPos));
}

void PlayerController::Hint(OnBoardingType type) {
    GameEvents::Publish(GameEvents::OBEvents::OnBoardingTrigger{type});
}

}  // namespace game
