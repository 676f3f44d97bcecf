#include "game/hotwire/HackButton.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/render/SpawnEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Vibrations.h"

namespace game {

void HackButton::Awake() {
    touchCollider = GetComponent<engine::Collider>();
}

void HackButton::Start() {
    using E = GameEvents;
    E::Subscribe<E::Reset>(*this, &HackButton::OnReset);
    E::Subscribe<E::InteractablePressed>(*this, &HackButton::OnInteractablePressed);
}

void HackButton::OnInteractablePressed(const GameEvents::InteractablePressed& msg) {
    if (msg.objPressed.get() != &gameObject())
        return;
    // A tap counts only where a ray could land: a pressed or resetting button has its
    // collider off.
    if (touchCollider && !touchCollider->enabled())
        return;
    Press();
}

void HackButton::Press() {
    if (touchSFX) {
        touchSFX->SetPitch(engine().random.Range(0.9f, 1.1f));
        touchSFX->Play();
    }
    hasReset = false;
    if (animator)
        animator->SetTrigger("Pressed");
    if (touchVFX)
        engine::SpawnEffect(scene(), *touchVFX, transform().position());
    Vibrations::MediumVibration(engine());
    if (touchCollider)
        touchCollider->SetEnabled(false);
    // Last, since a wrong answer resets this button from inside the publication.
    GameEvents::Publish(GameEvents::HackButtonPressed{0, &gameObject()});
}

void HackButton::OnReset() {
    if (hasReset)
        return;
    // A reset arriving while the previous one runs takes over: the button comes back when the
    // last one ends, never earlier.
    StopCoroutine(resetRoutine);
    resetRoutine = StartCoroutine(ResetButton(), "HackButton.Reset");
}

engine::Task HackButton::ResetButton() {
    // The state playing now is the one the trigger leaves (the pressed state).
    const float pressedLength = animator ? animator->GetCurrentAnimatorStateInfo(0).length : 0;
    if (animator)
        animator->SetTrigger("Unpressed");
    co_await engine::WaitSeconds(pressedLength);
    if (touchCollider)
        touchCollider->SetEnabled(true);
    hasReset = true;
}

}  // namespace game
