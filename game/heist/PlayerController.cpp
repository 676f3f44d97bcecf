#include "game/heist/PlayerController.h"

#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Equipment.h"
#include "game/heist/Car.h"
#include "game/heist/ColliderHider.h"
#include "game/heist/Door.h"
#include "game/heist/HeadBob.h"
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

namespace math = engine::math;
using engine::Handle;
using engine::Transform;
using engine::Vector3;

namespace {

// elapsed / time, with a zero-length move done at once.
float Fraction(float elapsed, float time) {
    return time > 0 ? elapsed / time : 1.0f;
}

}  // namespace

void PlayerController::Start() {
    currentToolLandingPos = landingPosOutsideCar;
    GameEvents::Subscribe<GameEvents::WheelFixed>(*this, &PlayerController::OnWheelFixed);
    GameEvents::Subscribe<GameEvents::CarUnlocked>(*this, &PlayerController::OnCarUnlocked);
    GameEvents::Subscribe<GameEvents::DoorOpened>(*this, &PlayerController::OnDoorOpened);
    GameEvents::Subscribe<GameEvents::LidRemoved>(*this, &PlayerController::OnLidRemoved);
    GameEvents::Subscribe<GameEvents::BoxPhaseFinished>(*this,
                                                        &PlayerController::OnBoxPhaseFinished);
    GameEvents::Subscribe<GameEvents::ToolRequirement>(*this, &PlayerController::OnToolRequirement);
    GameEvents::Subscribe<GameEvents::GameOver>(*this, &PlayerController::HideToolsHolder);
    GameEvents::Subscribe<GameEvents::GameOver>(*this, &PlayerController::OnGameOver);
    HandTool(ToolType::None);
}

// ---- The game manager's calls

void PlayerController::MissionStart(Handle<Car> car, const LevelCars& missionData) {
    targetCar = car;
    mission = missionData;
    if (!targetCar)
        return;
    if (targetCar->wheelFixStep != WheelFixStep::None)
        (void)StartCoroutine(WalkToWheel(), "Player.WalkToWheel");
    else
        (void)StartCoroutine(WalkToDoor(), "Player.WalkToDoor");
}

void PlayerController::MovePlayer(Transform& target, bool useHeadBob, float fov, float time) {
    StopCoroutine(fovChange_);
    StopCoroutine(positionMove_);
    fovChange_ = StartCoroutine(ChangeFieldOfView(fov, time), "Player.ChangeFieldOfView");
    positionMove_ = StartCoroutine(MoveToPosition(&target, useHeadBob, time), "Player.MovePlayer");
}

void PlayerController::SetPlayerTransform(const Transform& t) {
    transform().SetPositionAndRotation(t.position(), t.rotation());
    SetCameraFarPlane(70);
}

void PlayerController::LookDown() {
    // The factor grows by twice the frame time: half a second.
    StopCoroutine(look_);
    look_ = StartCoroutine(LookTo(Vector3(kLookDownPitch, 0, 0), 0.5f), "Player.LookDown");
}

void PlayerController::LookUp(float degrees, float time) {
    StopCoroutine(look_);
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
    (void)StartCoroutine(WalkToDoor(), "Player.WalkToDoor");
}

void PlayerController::OnCarUnlocked() {
    if (!targetCar)
        return;
    HandTool(ToolType::None);
}

void PlayerController::OnDoorOpened() {
    if (!targetCar)
        return;
    if (targetCar->openLidStep != OpenLidStepType::None)
        (void)StartCoroutine(MoveUnderSeat(), "Player.MoveUnderSeat");
    else if (BoxHasHotwireSteps())
        GameEvents::Publish(GameEvents::LidRemoved{OpenLidStepType::None});
    else if (targetCar->IgnitionStep == IgnitionStepType::None)
        GameEvents::Publish(GameEvents::GameOver{true});
    else
        (void)StartCoroutine(MoveToIgnition(2), "Player.MoveToIgnition");
}

void PlayerController::OnLidRemoved(const GameEvents::LidRemoved& /*msg*/) {
    if (!targetCar)
        return;
    (void)StartCoroutine(MoveCloserToBox(), "Player.MoveCloserToBox");
}

void PlayerController::OnBoxPhaseFinished() {
    if (!targetCar)
        return;
    if (targetCar->IgnitionStep == IgnitionStepType::None)
        GameEvents::Publish(GameEvents::GameOver{true});
    else
        (void)StartCoroutine(MoveToIgnition(1), "Player.MoveToIgnition");
}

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
    Handle<Transform> dest = targetCar ? targetCar->carPositions.wheelFix : nullptr;
    co_await MoveToPosition(dest, true, travelTime);
    ArrivedAtWheel();
}

engine::Task PlayerController::WalkToDoor() {
    GiveSlimJimTheLock();
    Handle<Transform> dest = targetCar ? targetCar->carPositions.outsideDoor : nullptr;
    co_await MoveToPosition(dest, true, travelTime);
    ArrivedAtCarDoor();
}

engine::Task PlayerController::MoveUnderSeat() {
    Handle<Transform> dest;
    if (targetCar) {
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
    co_await MoveToPosition(dest, false, noLid ? 1.75f : 0.5f);
    ArrivedAtCableBox();
}

engine::Task PlayerController::MoveToIgnition(float time) {
    if (Transform* cam = CameraTransform())
        cam->SetLocalPosition(Vector3(0));
    GameEvents::Publish(GameEvents::TurnOffWheel{});
    DisableSeatBoxColliders();
    co_await MoveToPosition(IgnitionCamPosition(), false, time);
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
            HandTool(ToolType::HackingTool, CreateTempPos());
            StartSliderHack();
            break;
        case BreakInStepType::None:
            targetCar->CarOpened();
            break;
    }
}

void PlayerController::ArrivedAtBoxLid() {
    currentToolLandingPos = landingPosPuzzleBox;
    GameEvents::Publish(GameEvents::ReachedBoxLid{});
    if (ColliderHider* door = DoorColliders())
        door->ShowColliders(false);
    if (ColliderHider* box = SeatBoxColliders())
        box->ShowColliders(true);
    const bool screws = targetCar && targetCar->openLidStep == OpenLidStepType::Screws;
    Hint(screws ? OnBoardingType::UnscrewLid : OnBoardingType::WedgeLid);
    HandTool(ToolType::ScrewDriver);
    SetCameraFarPlane(10);
}

void PlayerController::ArrivedAtCableBox() {
    // Without a lid the box is reached straight from the door: its parts wake here instead of
    // at the lid, or no tap would reach them.
    if (targetCar && targetCar->openLidStep == OpenLidStepType::None) {
        if (ColliderHider* door = DoorColliders())
            door->ShowColliders(false);
        if (ColliderHider* box = SeatBoxColliders())
            box->ShowColliders(true);
    }
    Hint(OnBoardingType::HighlightTimeline);
    GameEvents::Publish(GameEvents::SetPipeDifficulty{mission.pipesPuzzle});
    GameEvents::Publish(GameEvents::ReachedCableBox{});
}

void PlayerController::ArrivedAtIgnition() {
    GameEvents::Publish(GameEvents::ReachedIgnition{});
    currentToolLandingPos = landingPosIgnition;
    if (ColliderHider* box = SeatBoxColliders())
        box->ShowColliders(false);
    if (ColliderHider* ignition = IgnitionColliders())
        ignition->ShowColliders(true);
    IgnitionStepType type = IgnitionStepType::None;
    if (targetCar)
        type = targetCar->ignition ? targetCar->ignition->type : targetCar->IgnitionStep;
    switch (type) {
        case IgnitionStepType::ScrewdriverKey:
            Hint(OnBoardingType::ignitionJam);
            PrepareScrewdriverForIgnition();
            HandTool(ToolType::ScrewDriver);
            JamIgnition();
            break;
        case IgnitionStepType::Wires:
            Hint(OnBoardingType::cutCables);
            HandTool(ToolType::WireCutter);
            break;
        case IgnitionStepType::CircleHack:
            HandTool(ToolType::HackingTool, CreateTempPos());
            StartRingHack();
            Hint(OnBoardingType::CircleHack);
            break;
        case IgnitionStepType::None:
            break;
    }
    SetClipPlanes(0.01f, 10);
}

// ---- Moves

engine::Task PlayerController::MoveToPosition(Handle<Transform> dest, bool useHeadBob, float time) {
    if (!dest) {
        engine().log.Error(name() + ": a move without a destination");
        co_return;
    }
    const Vector3 startPos = transform().position();
    const engine::Quaternion startRot = transform().rotation();
    if (headBob)
        headBob->bobbing = useHeadBob;
    float elapsed = 0;
    while (dest && !math::Equals(transform().position(), dest->position())) {
        const float t = Fraction(elapsed, time);
        // Eased twice: a gentle start and a long, soft stop.
        transform().SetPosition(math::Lerp(startPos, dest->position(),
                                           math::SmoothStep(0, 1, math::SmoothStep(0, 1, t))));
        transform().SetRotation(math::Slerp(startRot, dest->rotation(), t));
        elapsed += engine().time.deltaTime();
        co_await engine::NextFrame{};
    }
    if (!dest)
        co_return;
    transform().SetPositionAndRotation(dest->position(), dest->rotation());
    if (headBob)
        headBob->bobbing = false;

    // The camera may stand off its rest where the bob left it: bring it home, eight times as
    // fast as the move took.
    Transform* cam = CameraTransform();
    if (!cam)
        co_return;
    const Vector3 bobOffset = cam->localPosition();
    elapsed = 0;
    while (elapsed < time) {
        elapsed += 8 * engine().time.deltaTime();
        cam->SetLocalPosition(math::Lerp(bobOffset, Vector3(0), Fraction(elapsed, time)));
        co_await engine::NextFrame{};
        cam = CameraTransform();
        if (!cam)
            co_return;
    }
    cam->SetLocalPosition(Vector3(0));
}

engine::Task PlayerController::ChangeFieldOfView(float fov, float time) {
    Handle<engine::Camera> camera = engine::Camera::main(engine());
    if (!camera)
        co_return;
    const float startFov = camera->fieldOfView;
    if (startFov == fov) {
        camera->fieldOfView = fov;
        co_return;
    }
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += engine().time.deltaTime();
        camera->fieldOfView = math::Lerp(startFov, fov, Fraction(elapsed, time));
        co_await engine::NextFrame{};
        if (!camera)
            co_return;
    }
    camera->fieldOfView = fov;
}

engine::Task PlayerController::LookTo(Vector3 angles, float time) {
    if (!camHolder)
        co_return;
    // Component by component from where the pivot stands now.
    const Vector3 from = camHolder->localEulerAngles();
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += engine().time.deltaTime();
        camHolder->SetLocalEulerAngles(math::Lerp(from, angles, Fraction(elapsed, time)));
        co_await engine::NextFrame{};
        if (!camHolder)
            co_return;
    }
    camHolder->SetLocalEulerAngles(angles);
}

// ---- Touch input

void PlayerController::Update() {
    HandleTouch();
}

void PlayerController::HandleTouch() {
    if (!toolsHolder)
        return;
    const Equipment* tool = toolsHolder->activeTool.get();
    const ToolType type = tool ? tool->type : ToolType::None;
    if (type == ToolType::HackingTool)
        return;  // the phone reads the finger itself
    const engine::Input& input = engine().input;
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera)
        return;
    const engine::LayerMask mask = engine::LayerMask::Everything().Without(kToolsLayer);
    // Trigger volumes count: the door seam and the screws are what the tools aim at.
    constexpr auto triggers = engine::QueryTriggers::Collide;

    if (type == ToolType::None || type == ToolType::Tape) {
        if (!input.GetMouseButtonDown(0))
            return;
        const engine::Ray ray = camera->ScreenPointToRay(input.mousePosition());
        const auto hit = engine().physics.Raycast(ray, kRayLength, mask, triggers);
        if (hit && hit->collider->CompareTag("Interactable"))
            GameEvents::Publish(GameEvents::InteractablePressed{&hit->collider->gameObject()});
        return;
    }

    if (!input.GetMouseButton(0) || !tool)
        return;
    // Aim an eighth of the screen above the finger so that the tool shows above it.
    const engine::Vector2 aim =
        input.mousePosition() + engine::Vector2(0, static_cast<float>(camera->pixelHeight()) / 8);
    const engine::Ray ray = camera->ScreenPointToRay(aim);
    Transform& hand = toolsHolder->transform();
    if (const auto hit = engine().physics.Raycast(ray, kRayLength, mask, triggers))
        hand.SetPosition(hit->point);
    else if (tool->canLerpBack)
        hand.SetPosition(math::Lerp(hand.position(), ray.GetPoint(tool->distanceFromCam),
                                    10 * engine().time.deltaTime()));
}

// ---- Helpers

template <class T>
T* PlayerController::Tool(ToolType type) const {
    return toolsHolder ? dynamic_cast<T*>(toolsHolder->GetTool(type)) : nullptr;
}

void PlayerController::HandTool(ToolType tool) {
    HandTool(tool, currentToolLandingPos);
}

void PlayerController::HandTool(ToolType tool, Handle<Transform> landingPos) {
    if (toolsHolder)
        toolsHolder->SetActiveTool(tool, std::move(landingPos));
}

void PlayerController::Hint(OnBoardingType type) {
    GameEvents::Publish(GameEvents::OBEvents::OnBoardingTrigger{type});
}

Handle<Transform> PlayerController::CreateTempPos() {
    engine::GameObject& temp = scene().CreateGameObject("TempPos", &transform());
    if (engine::Camera* camera = engine::Camera::main(engine())) {
        const engine::Ray ray = camera->ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
        temp.transform().SetPosition(ray.GetPoint(kTempPosDistance));
    }
    return &temp.transform();
}

void PlayerController::SetClipPlanes(float nearPlane, float farPlane) {
    if (engine::Camera* camera = engine::Camera::main(engine())) {
        camera->nearClipPlane = nearPlane;
        camera->farClipPlane = farPlane;
    }
}

void PlayerController::SetCameraFarPlane(float farPlane) {
    if (engine::Camera* camera = engine::Camera::main(engine()))
        camera->farClipPlane = farPlane;
}

Transform* PlayerController::CameraTransform() const {
    engine::Camera* camera = engine::Camera::main(engine());
    return camera ? &camera->transform() : nullptr;
}

bool PlayerController::BoxHasHotwireSteps() const {
    // The seat box placed for this mission is an instance of the mission's box template.
    const PuzzleBox* box = nullptr;
    if (targetCar && targetCar->puzzleBoxCollider)
        box = targetCar->puzzleBoxCollider->gameObject().GetComponentInParent<PuzzleBox>();
    if (!box)
        box = engine().scenes.FindObjectOfType<PuzzleBox>();
    return box && !box->steps.empty();
}

ColliderHider* PlayerController::DoorColliders() const {
    if (!targetCar || !targetCar->door)
        return nullptr;
    return targetCar->door->gameObject().GetComponent<ColliderHider>();
}

ColliderHider* PlayerController::SeatBoxColliders() const {
    if (!targetCar || !targetCar->puzzleBoxCollider)
        return nullptr;
    return targetCar->puzzleBoxCollider->gameObject().GetComponentInParent<ColliderHider>();
}

ColliderHider* PlayerController::IgnitionColliders() const {
    if (!targetCar || !targetCar->ignition)
        return nullptr;
    return targetCar->ignition->gameObject().GetComponent<ColliderHider>();
}

// ---- The puzzles and tools the phases hand over to

void PlayerController::GiveSlimJimTheLock() {
    if (!targetCar || !toolsHolder)
        return;
    auto* slimJim = dynamic_cast<SlimJim*>(toolsHolder->GetTool(ToolType::SlimJim));
    const Door* door = targetCar->door.get();
    if (slimJim && door && door->doorLock)
        slimJim->doorLockPos = &door->doorLock->transform();
}

void PlayerController::DisableSeatBoxColliders() {
    if (!targetCar)
        return;
    if (targetCar->puzzleBoxCollider)
        targetCar->puzzleBoxCollider->SetEnabled(false);
    if (targetCar->puzzleBoxLid && targetCar->puzzleBoxLid->lid) {
        if (auto* lidCollider = targetCar->puzzleBoxLid->lid->GetComponent<engine::Collider>())
            lidCollider->SetEnabled(false);
    }
}

Handle<Transform> PlayerController::IgnitionCamPosition() const {
    if (!targetCar || !targetCar->ignition)
        return nullptr;
    return targetCar->ignition->GetCamPosition();
}

Screwdriver* PlayerController::HandScrewdriver() const {
    return toolsHolder ? dynamic_cast<Screwdriver*>(toolsHolder->GetTool(ToolType::ScrewDriver))
                       : nullptr;
}

// Forced into the key hole the screwdriver is held short and small, tilted down into the lock.
void PlayerController::PrepareScrewdriverForIgnition() {
    Screwdriver* screwdriver = HandScrewdriver();
    if (!screwdriver)
        return;
    if (engine::Transform* model = screwdriver->model.get())
        model->SetLocalEulerAngles({-20, 0, 0});
    screwdriver->distanceFromCam = 0.1f;
    screwdriver->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
}

void PlayerController::JamIgnition() {
    if (Screwdriver* screwdriver = HandScrewdriver())
        screwdriver->Jam();
}

void PlayerController::StartSliderHack() {
    auto* phone = Tool<HackingPhone>(ToolType::HackingTool);
    if (phone && phone->sliderHackController)
        phone->sliderHackController->Init(mission.sliderHackPuzzle);
}

void PlayerController::StartRingHack() {
    auto* phone = Tool<HackingPhone>(ToolType::HackingTool);
    if (phone && phone->circleHackController)
        phone->circleHackController->Init(mission.ringHackPuzzle);
}

}  // namespace game
