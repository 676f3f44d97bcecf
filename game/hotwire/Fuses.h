#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "game/core/GameEvents.h"

namespace engine {
class Animator;
class AudioSource;
class Rigidbody;
struct Template;
}  // namespace engine

namespace game {

// One fuse holder in the seat box: a tap on the old fuse replaces it (the step ReplaceFuse,
// answered by the holder itself); the old fuse drops out and a new one rises and seats. A
// wrong answer puts the old fuse back.
class Fuses : public engine::Component {
public:
    // Authored.
    engine::Handle<engine::GameObject> oldFuse;  // in the holder at start: collider, rigid body
    engine::Handle<engine::GameObject> newFuse;  // inactive at start; its collider stays off
    engine::Handle<engine::Animator> newFuseAnimator;  // triggers "Rise" and "Replace"
    const engine::Template* fuseRemoveVFX = nullptr;
    const engine::Template* fusePlaceVFX = nullptr;
    engine::Handle<engine::AudioSource> fuseSFX;
    // 0: the fuse coming out; 1: the new one seating.
    std::vector<engine::AudioClipPtr> clips;

    engine::Handle<engine::Rigidbody> rBodyOld;  // looked up at start
    bool oldFuseRemoved = false;
    bool isReseting = false;
    engine::TaskHandle removeRoutine;
    engine::TaskHandle placeRoutine;
    engine::TaskHandle resetRoutine;

    static constexpr float kResetDelay = 0.2f;
    static constexpr float kSeatEffectDelay = 0.3f;

    // Every sibling exists: holds the old fuse in place and listens to taps and resets.
    void Start() override;

    void OnInteractablePressed(const GameEvents::InteractablePressed& msg);
    void OnReset();

private:
    engine::Task RemoveFuse();
    engine::Task PlaceFuse();
    engine::Task SeatLater();
    engine::Task ResetFuses();
    void PlayClip(std::size_t index);
    static void SetColliderEnabled(engine::GameObject* fuse, bool value);
};

}  // namespace game
