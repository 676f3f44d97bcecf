#include "game/hotwire/SwitchToggle.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/render/SpawnEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Vibrations.h"

namespace game {

void SwitchToggle::Awake() {
    touchCollider = GetComponent<engine::Collider>();
}

void SwitchToggle::Start() {
    if (animator)
        animator->SetBool("State", defaultState);
    using E = GameEvents;
    E::Subscribe<E::Reset>(*this, &SwitchToggle::OnReset);
    E::Subscribe<E::InteractablePressed>(*this, &SwitchToggle::OnInteractablePressed);
}

void SwitchToggle::OnInteractablePressed(const GameEvents::InteractablePressed& msg) {
    if (msg.objPressed.get() != &gameObject())
        return;
    // A tap counts only where a ray could land: a flipped switch has its collider off.
    if (touchCollider && !touchCollider->enabled())
        return;
    Flip();
}

void SwitchToggle::Flip() {
    PlayClip(0);
    on = true;
    // True even for a switch that starts on: its look stays, the step still counts.
    if (animator)
        animator->SetBool("State", true);
    StartCoroutine(PlayEffectLater(), "SwitchToggle.Effect");
    if (touchCollider)
        touchCollider->SetEnabled(false);
    Vibrations::MediumVibration(engine());
    // Last, since a wrong answer resets this switch from inside the publication.
    GameEvents::Publish(GameEvents::SwitchToggled{&gameObject(), on});
}

engine::Task SwitchToggle::PlayEffectLater() {
    co_await engine::WaitSeconds(kEffectDelay);
    PlayClip(1);
    if (touchVFX)
        engine::SpawnEffect(scene(), *touchVFX, transform().position());
}

void SwitchToggle::PlayClip(std::size_t index) {
    if (touchSFX && index < clips.size() && clips[index])
        touchSFX->PlayOneShot(clips[index]);
}

void SwitchToggle::OnReset() {
    if (animator)
        animator->SetBool("State", defaultState);
    if (touchCollider)
        touchCollider->SetEnabled(true);
    on = false;
}

}  // namespace game
