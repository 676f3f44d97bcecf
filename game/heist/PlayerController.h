#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "game/core/GameEvents.h"
#include "game/core/LevelCars.h"
#include "game/core/ToolType.h"
#include "game/heist/PhaseHandover.h"
#include "game/heist/PlayerTouch.h"

namespace engine {
class Camera;
}

namespace game {

class Car;
class HeadBob;
class ToolsHolder;

// The first-person player on the camera rig: walks the camera through a mission's phases in the
// order the car's steps ask for, announces each arrival, puts the right tool in the hand, turns
// taps on interactable objects into messages and makes the held tool follow the finger. Also
// the camera moves the game manager uses in the garage.
class PlayerController : public engine::Component {
public:
    static constexpr float kRayLength = kTouchRayLength;
    static constexpr int kToolsLayer = game::kToolsLayer;
    static constexpr float kLookDownPitch = 25;
    static constexpr float kTempPosDistance = 0.07f;

    // Authored.
    engine::Handle<engine::Transform> camHolder;  // pitched by LookDown/LookUp
    float travelTime = 2;                         // seconds, walks to the wheel and the door
    engine::Handle<ToolsHolder> toolsHolder;
    engine::Handle<engine::Transform> landingPosOutsideCar;
    engine::Handle<engine::Transform> landingPosPuzzleBox;
    engine::Handle<engine::Transform> landingPosIgnition;
    engine::Handle<engine::AudioSource> playerAS;  // the win sound
    engine::Handle<HeadBob> headBob;               // on the main camera

    // Run-time state.
    engine::Handle<Car> targetCar;
    LevelCars mission;
    engine::Handle<engine::Transform> currentToolLandingPos;

    ~PlayerController() override = default;

    // Start: every sibling exists; subscribes for this component's life and empties the hand.
    void Start() override;
    void Update() override;

    // The game manager's calls.
    virtual void MissionStart(engine::Handle<Car> car, const LevelCars& missionData);
    virtual void MovePlayer(engine::Transform& target, bool useHeadBob, float fov, float time);
    virtual void SetPlayerTransform(const engine::Transform& t);
    virtual void LookDown();
    virtual void LookUp(float degrees, float time);

    // Message handlers.
    void OnWheelFixed();
    void OnCarUnlocked();
    void OnDoorOpened();
    void OnLidRemoved(const GameEvents::LidRemoved& msg);
    void OnBoxPhaseFinished();
    void OnToolRequirement(const GameEvents::ToolRequirement& msg);
    void HideToolsHolder();
    void OnGameOver(const GameEvents::GameOver& msg);

    // Arrivals, each at the end of its walk.
    void ArrivedAtWheel();
    void ArrivedAtCarDoor();
    void ArrivedAtBoxLid();
    void ArrivedAtCableBox();
    void ArrivedAtIgnition();

    // The position move every walk is built on: a double-eased glide and turn onto `dest`,
    // then the head-bob offset settled back to rest.
    engine::Task MoveToPosition(engine::Handle<engine::Transform> dest, bool useHeadBob,
                                float time);

private:
    engine::Task WalkToWheel();
    engine::Task WalkToDoor();
    engine::Task MoveUnderSeat();
    engine::Task MoveCloserToBox();
    engine::Task MoveToIgnition(float time);
    engine::Task ChangeFieldOfView(float fov, float time);
    engine::Task LookTo(engine::Vector3 angles, float time);

    void HandTool(ToolType tool);
    void HandTool(ToolType tool, engine::Handle<engine::Transform> landingPos);
    void Hint(OnBoardingType type);
    // What the walks and arrivals ask of the car's puzzles and the tools.
    PhaseHandover Handover() const;

    // The camera (PlayerMoves.cpp).
    engine::Handle<engine::Transform> CreateTempPos();
    void SetClipPlanes(float nearPlane, float farPlane);
    void SetCameraFarPlane(float farPlane);
    engine::Transform* CameraTransform() const;

    // MovePlayer's own sequences, which the next MovePlayer stops; the phase walks are not kept.
    engine::TaskHandle fovChange_;
    engine::TaskHandle positionMove_;
    engine::TaskHandle look_;
};

}  // namespace game
