#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "game/core/GameEvents.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class SphereCollider;
class Material;
}  // namespace engine

namespace game {

// One piece of a power-pipe board: the source, the goal, or a piece that a tap turns a quarter
// round. Power flows from the source through every chain of pieces whose joints (the small
// sphere colliders among its children) touch; a powered piece shows its "on" look.
class PowerPipe : public engine::Component {
public:
    // Authored.
    bool isStartingPipe = false;
    bool isEndPipe = false;
    std::shared_ptr<engine::Material> on_Mat;
    std::shared_ptr<engine::Material> off_Mat;
    engine::Handle<engine::MeshRenderer> pipeMesh;
    engine::Handle<engine::AudioSource> audioSource;
    // 0: a turn; 1: power arrives.
    std::vector<engine::AudioClipPtr> clips;

    std::vector<engine::SphereCollider*> colliders;  // the joints, collected at creation
    bool isPowered = false;
    PowerPipe* powerSource = nullptr;
    // Neighbours whose joints touch this piece's; one can stand in it more than once.
    std::vector<PowerPipe*> adjPipes;
    bool isTurning = false;
    int rotIndex = 0;
    std::vector<engine::Quaternion> rotations;  // 0, 90, 180, 270 and 360 degrees about up
    bool puzzleComplete = false;

    static constexpr float kJointRadius = 0.003f;
    static constexpr int kMaxJointContacts = 10;
    static constexpr float kStartDelay = 0.1f;
    static constexpr float kTurnTime = 0.25f;
    static constexpr float kConnectedSoundDelay = 0.5f;

    bool IsStartingPipe() const { return isStartingPipe; }
    bool IsPowered() const { return isPowered; }
    bool Turnable() const { return !isStartingPipe && !isEndPipe; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnInteractablePressed(const GameEvents::InteractablePressed& msg);
    void CheckForPower();
    void PowerOn(PowerPipe* from);
    void PowerOff();

private:
    engine::Task StartPiece();
    engine::Task Turn();
    engine::Task PlayConnectedLater();
    void Show(const std::shared_ptr<engine::Material>& material);
    void PlayClip(std::size_t index);
    static void RemoveOne(std::vector<PowerPipe*>& list, const PowerPipe* piece);
};

}  // namespace game
