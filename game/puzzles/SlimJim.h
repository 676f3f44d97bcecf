#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "game/core/Equipment.h"

namespace game {

class DoorLock;

// The door-seal tool: a detector that beeps faster as its tip nears the lock hidden in the
// door, and pulls the lock open once it touches it. Its trigger volume sits on its own object.
class SlimJim : public Equipment {
public:
    // The beep interval is the tip's distance to the lock over this, capped at 1 s.
    static constexpr float kBeepRange = 0.75f;
    static constexpr float kSnapTime = 0.25f;
    static constexpr float kOpenDelay = 0.5f;

    // Set by the player on the walk to the door: the current car's lock.
    engine::Handle<engine::Transform> doorLockPos;
    // Authored.
    const engine::Template* beepVFX = nullptr;
    const engine::Template* doorLockFoundVFX = nullptr;
    engine::Handle<engine::Transform> point;  // the working tip
    engine::Handle<engine::AudioSource> openSFX;

    // The beep loop; empty until the first touch.
    engine::TaskHandle spawnVfx;

    // Runs once per life, the first time the tools holder switches the tool on.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Pulling or done: the tool has left the hand for the lock.
    bool isPulling() const { return pulling_; }

private:
    engine::Task WaitForFirstTouch();
    engine::Task SpawnVfx();
    engine::Task PullUpToOpen(engine::Handle<DoorLock> lock);
    void Beep();

    bool pulling_ = false;
};

}  // namespace game
