/*
 * Listens on the event bus from Start on and plays an animator state for each fade message; with
 * no animator assigned, the messages have no effect.
 */
#include "game/meta/FadeController.h"

#include "engine/anim/Animator.h"
#include "game/core/GameEvents.h"

namespace game {

void FadeController::Start() {
    GameEvents::Subscribe<GameEvents::FadeIn>(*this, &FadeController::OnFadeIn);
    GameEvents::Subscribe<GameEvents::FadeOut>(*this, &FadeController::OnFadeOut);
}

void FadeController::OnFadeIn() {
    if (anim)
        anim->Play("FadeIn");
}

void FadeController::OnFadeOut() {
    if (anim)
        anim->Play("FadeOut");
}

}  // namespace game
