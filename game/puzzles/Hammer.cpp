/*
 * Turns a touch on a car window into one timed swing. The trigger contact starts a coroutine, and
 * the glass breaks only after the animation has had kSwingTime to bring the head down.
 */
#include "game/puzzles/Hammer.h"

#include "engine/physics/Collider.h"
#include "engine/render/SpawnEffect.h"
#include "engine/scene/GameObject.h"
#include "game/puzzles/CarWindow.h"

namespace game {

void Hammer::OnTriggerEnter(engine::Collider& other) {
    CarWindow* window = other.gameObject().GetComponent<CarWindow>();
    if (!window)
        return;
    StartCoroutine(SwingHammer(window), "Hammer.SwingHammer");
    // One swing per hammer: a second contact must not start another.
    if (auto* own = GetComponent<engine::Collider>())
        own->SetEnabled(false);
}

engine::Task Hammer::SwingHammer(engine::Handle<CarWindow> window) {
    if (animator)
        animator->SetTrigger("Swing");
    co_await engine::WaitSeconds(kSwingTime);
    if (hammerBreakingVFX && hammerHitPos)
        engine::SpawnEffect(scene(), *hammerBreakingVFX, *hammerHitPos);
    // Tested again because the window may have been destroyed during the wait.
    if (window)
        window->Break();
}

}  // namespace game
