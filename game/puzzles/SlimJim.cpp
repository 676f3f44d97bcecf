/*
 * Leads the player to the door's lock by beeps and then opens it. From the first press a loop
 * beeps at point, waiting less the nearer the tip is to doorLockPos. Touching a DoorLock stops
 * that loop through its handle, spawnVfx, and starts the pull, which takes the tool off the hand,
 * snaps it onto the lock and unlocks it.
 */
#include "game/puzzles/SlimJim.h"

#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/render/SpawnEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Tween.h"
#include "game/core/Vibrations.h"
#include "game/puzzles/DoorLock.h"

namespace game {

namespace math = engine::math;

void SlimJim::Start() {
    StartCoroutine(WaitForFirstTouch(), "SlimJim.WaitForFirstTouch");
}

engine::Task SlimJim::WaitForFirstTouch() {
    // The press of a frame, not a touch already held when the tool came into the hand.
    engine::Input& input = engine().input;
    co_await engine::WaitUntil([&input] { return input.GetMouseButtonDown(0); });
    spawnVfx = StartCoroutine(SpawnVfx(), "SlimJim.SpawnVfx");
}

engine::Task SlimJim::SpawnVfx() {
    co_await engine::WaitUntil([this] { return static_cast<bool>(doorLockPos); });
    for (;;) {
        if (!doorLockPos || !point) {
            // Gives up the frame before trying again; a bare continue would loop here without end.
            co_await engine::NextFrame();
            continue;
        }
        // Only the door's plane counts: how deep the tip sits in the door does not.
        engine::Vector3 tip = point->position();
        engine::Vector3 lock = doorLockPos->position();
        tip.z = 0;
        lock.z = 0;
        // The distance is also the wait in seconds: half of kBeepRange gives 0.5 s, and anything
        // at or beyond the range gives 1 s.
        const float interval = math::Clamp01(math::Distance(tip, lock) / kBeepRange);
        co_await engine::WaitSeconds(interval);
        if (doorLockPos && point)
            Beep();
    }
}

// Needs both doorLockPos and point alive; SpawnVfx checks them again after its wait for that
// reason. The effect is a child of point, so it turns with it towards the lock.
void SlimJim::Beep() {
    if (beepVFX) {
        engine::GameObject& effect = scene().Instantiate(*beepVFX, point.get());
        effect.transform().SetLocalRotation(math::Euler(90, 0, 0));
    }
    Vibrations::LightVibration(engine());
    const engine::Vector3 toLock = doorLockPos->position() - point->position();
    const engine::Vector3 lockUp = doorLockPos->TransformDirection(math::Forward());
    point->SetRotation(math::LookRotation(toLock, lockUp));
}

void SlimJim::OnTriggerEnter(engine::Collider& other) {
    DoorLock* lock = other.gameObject().GetComponent<DoorLock>();
    if (!lock || pulling_)
        return;
    // Later contacts are ignored from here on, so the pull starts once.
    pulling_ = true;
    StopCoroutine(spawnVfx);
    if (point) {
        // Clears the beep effects, after the loop that adds them was stopped. Counting down keeps
        // the remaining indices right even if a child leaves the list at once.
        for (int i = point->childCount() - 1; i >= 0; --i)
            engine().scenes.Destroy(point->GetChild(i).gameObject());
    }
    StartCoroutine(PullUpToOpen(lock), "SlimJim.PullUpToOpen");
}

engine::Task SlimJim::PullUpToOpen(engine::Handle<DoorLock> lock) {
    if (auto* lockCollider = lock->GetComponent<engine::Collider>())
        lockCollider->SetEnabled(false);
    // Off the hand, so the finger no longer moves it.
    transform().SetParent(nullptr);
    Vibrations::HeavyVibration(engine());
    // Each frame closes the fraction of the remaining gap that the time before it gives.
    const bool snapped = co_await engine::Tween(
        engine().time, kSnapTime,
        [&](float elapsed) {
            transform().SetPosition(math::Lerp(transform().position(), lock->transform().position(),
                                               elapsed / kSnapTime));
        },
        {engine::TweenShape::Order::WaitThenStep}, [&] { return static_cast<bool>(lock); });
    // The lock went away during the snap: no effect, no sound and nothing to unlock.
    if (!snapped)
        co_return;
    if (doorLockFoundVFX)
        engine::SpawnEffect(scene(), *doorLockFoundVFX, transform().position(),
                            transform().rotation());
    if (openSFX)
        openSFX->Play();
    co_await engine::WaitSeconds(kOpenDelay);
    Vibrations::HeavyVibration(engine());
    // Checked once more, since the lock may have gone during the delay.
    if (lock)
        lock->Unlock();
}

}  // namespace game
