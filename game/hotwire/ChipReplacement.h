#pragma once

#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "game/core/GameEvents.h"

namespace engine {
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

// On the hatch of a chip socket: hands the hatch's trigger contacts to the socket, which sits
// on another object.
class ChipHatch : public engine::Component {
public:
    std::function<void(engine::Collider&)> Entered;  // set and cleared by the owner

    void OnTriggerEnter(engine::Collider& other) override;
};

// A chip socket behind a sliding hatch in the seat box. Slide the hatch open, tap the socket to
// pull the old chip, drag the hacked chip that rises onto the socket and slide the hatch shut:
// closing it performs the step ReplaceChip, answered by this object. A wrong answer slides the
// hatch back and puts both chips where they started.
class ChipReplacement : public engine::Component {
public:
    // Authored.
    engine::Handle<engine::Collider> hatchCol;  // what slides; its trigger contacts open and close
    engine::Handle<engine::Collider> openCol;   // trigger at the open end of the travel
    engine::Handle<engine::Collider> closeCol;  // trigger at the closed end; off until seated
    engine::Handle<engine::Collider> chipPosCol;  // the socket
    engine::Handle<engine::Transform> oldChip;    // with a kinematic rigid body
    engine::Handle<engine::Transform> newChip;
    engine::Handle<engine::Collider> newChipCol;  // off at start
    engine::Handle<engine::GameObject> hintObj;   // shown while the new chip is carried
    engine::Handle<engine::Transform> chipEntryPos;
    engine::Handle<engine::AudioSource> chipAS;
    // 0: hatch opened or closed; 1: old chip pulled; 2: new chip seated.
    std::vector<engine::AudioClipPtr> clips;

    engine::Vector3 hatchStart{0, 0, 0};
    engine::Vector3 oldChipStart{0, 0, 0};
    engine::Vector3 newChipStart{0, 0, 0};
    engine::Handle<engine::Transform> activeObj;
    engine::Vector3 initPos{0, 0, 0};
    float initX = 0;
    bool chipRemoved = false;
    bool hasReset = false;
    bool isResetting = false;
    bool doOb = false;

    // Pixels of finger travel to hatch movement, and the hatch's travel along its local x.
    static constexpr float kTouchScale = 0.000025f;
    static constexpr float kHatchTravel = 0.0082f;
    // Carried chips float this far along their up axis over what the finger points at.
    static constexpr float kCarryLift = 0.05f;
    static constexpr float kPresentTime = 0.5f;
    static constexpr float kSeatTime = 0.2f;
    static constexpr float kResetTime = 0.5f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnInteractablePressed(const GameEvents::InteractablePressed& msg);
    void OnReset();
    void OnHatchEntered(engine::Collider& other);

private:
    engine::Task PresentNewChip();
    engine::Task SeatNewChip();
    engine::Task ResetChips();
    // Where the ray through the finger, raised by an eighth of the screen, meets a collider.
    bool RaisedRayHit(engine::Collider** collider, engine::Vector3* point) const;
    void ReleaseChip();
    void PlayClip(std::size_t index);
    void SendHint(int step);
    engine::Rigidbody* OldChipBody() const;

    engine::TaskHandle presentRoutine_;
    engine::TaskHandle seatRoutine_;
    engine::TaskHandle resetRoutine_;
};

// The chip hint overlay: one of four pictures for each phase of the first chips replaced.
class ChipOBController : public engine::Component {
public:
    // Authored.
    engine::Handle<engine::GameObject> step1;
    engine::Handle<engine::GameObject> step2;
    engine::Handle<engine::GameObject> step3;
    engine::Handle<engine::GameObject> step4;

    void Start() override;
    void OnStepIncrease(const GameEvents::ChipOBStepIncrease& msg);
};

}  // namespace game
