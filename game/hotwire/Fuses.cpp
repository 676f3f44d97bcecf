#include "game/hotwire/Fuses.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Engine.h"
#include "engine/render/SpawnEffect.h"
#include "engine/scene/Transform.h"
#include "game/core/Vibrations.h"

namespace game {

void Fuses::Start() {
    if (oldFuse)
        rBodyOld = oldFuse->GetComponent<engine::Rigidbody>();
    if (rBodyOld) {
        rBodyOld->isKinematic = true;
        rBodyOld->useGravity = false;
    }
    using E = GameEvents;
    E::Subscribe<E::Reset>(*this, &Fuses::OnReset);
    E::Subscribe<E::InteractablePressed>(*this, &Fuses::OnInteractablePressed);
}

void Fuses::OnInteractablePressed(const GameEvents::InteractablePressed& msg) {
    if (isReseting || !oldFuse || msg.objPressed.get() != oldFuse.get())
        return;
    // A tap counts only where a ray could land: the old fuse's collider is off from the tap
    // until the reset puts it back.
    auto* collider = oldFuse->GetComponent<engine::Collider>();
    if (collider && !collider->enabled())
        return;
    removeRoutine = StartCoroutine(RemoveFuse(), "Fuses.Remove");
    SetColliderEnabled(oldFuse.get(), false);
}

engine::Task Fuses::RemoveFuse() {
    GameEvents::Publish(GameEvents::ReplacedFuse{&gameObject()});
    // A wrong answer resets this holder from inside the publication, before this sequence's
    // handle is known: the reset has begun, so the fuse stays where it is.
    if (isReseting)
        co_return;
    if (fuseSFX)
        fuseSFX->SetPitch(engine().random.Range(0.9f, 1.1f));
    PlayClip(0);
    if (fuseRemoveVFX)
        engine::SpawnEffect(scene(), *fuseRemoveVFX, transform().position());
    if (rBodyOld) {
        rBodyOld->isKinematic = false;
        rBodyOld->useGravity = true;
        rBodyOld->WakeUp();
    }
    if (newFuse)
        newFuse->SetActive(true);
    SetColliderEnabled(oldFuse.get(), false);
    SetColliderEnabled(newFuse.get(), false);
    if (newFuseAnimator)
        newFuseAnimator->SetTrigger("Rise");
    Vibrations::MediumVibration(engine());
    co_await engine::NextFrame{};
    if (oldFuse)
        oldFuse->SetActive(false);
    oldFuseRemoved = true;
    placeRoutine = StartCoroutine(PlaceFuse(), "Fuses.Place");
}

engine::Task Fuses::PlaceFuse() {
    SetColliderEnabled(newFuse.get(), false);
    // The state playing now is the one the trigger leaves (the rise).
    const float riseLength =
        newFuseAnimator ? newFuseAnimator->GetCurrentAnimatorStateInfo(0).length : 0;
    if (newFuseAnimator)
        newFuseAnimator->SetTrigger("Replace");
    Vibrations::LightVibration(engine());
    co_await engine::WaitSeconds(riseLength);
    Vibrations::HeavyVibration(engine());
    StartCoroutine(SeatLater(), "Fuses.Seat");
}

engine::Task Fuses::SeatLater() {
    co_await engine::WaitSeconds(kSeatEffectDelay);
    if (fuseSFX)
        fuseSFX->SetPitch(engine().random.Range(0.9f, 1.1f));
    PlayClip(1);
    if (fusePlaceVFX)
        engine::SpawnEffect(scene(), *fusePlaceVFX, transform().position());
}

void Fuses::OnReset() {
    // A reset arriving while the previous one waits takes over, so the holder is ready again
    // only when the last one ends.
    StopCoroutine(resetRoutine);
    resetRoutine = StartCoroutine(ResetFuses(), "Fuses.Reset");
}

engine::Task Fuses::ResetFuses() {
    StopCoroutine(removeRoutine);
    StopCoroutine(placeRoutine);
    isReseting = true;
    if (rBodyOld)
        rBodyOld->isKinematic = true;
    co_await engine::WaitSeconds(kResetDelay);
    if (rBodyOld) {
        rBodyOld->useGravity = false;
        // Still for the next drop: a kinematic body keeps the speed it fell with.
        rBodyOld->velocity = {0, 0, 0};
        rBodyOld->angularVelocity = {0, 0, 0};
    }
    if (oldFuse)
        oldFuse->transform().SetLocalPosition({0, 0, 0});
    SetColliderEnabled(oldFuse.get(), true);
    SetColliderEnabled(newFuse.get(), false);
    if (newFuseAnimator)
        newFuseAnimator->Rebind();
    if (newFuse)
        newFuse->SetActive(false);
    if (oldFuse)
        oldFuse->SetActive(true);
    isReseting = false;
    oldFuseRemoved = false;
}

void Fuses::PlayClip(std::size_t index) {
    if (fuseSFX && index < clips.size() && clips[index])
        fuseSFX->PlayOneShot(clips[index]);
}

void Fuses::SetColliderEnabled(engine::GameObject* fuse, bool value) {
    if (!fuse)
        return;
    if (auto* collider = fuse->GetComponent<engine::Collider>())
        collider->SetEnabled(value);
}

}  // namespace game
