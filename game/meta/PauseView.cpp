/*
 * Switches two panels on and off by activating their objects; an empty handle is skipped, and its
 * panel counts as not shown.
 */
#include "game/meta/PauseView.h"

#include "engine/scene/GameObject.h"

namespace game {

void PauseView::ShowPause(bool on) {
    if (pauseBg)
        pauseBg->SetActive(on);
}

void PauseView::ShowQuitQuestion(bool on) {
    if (quitBg)
        quitBg->SetActive(on);
}

bool PauseView::pauseShown() const {
    return pauseBg && pauseBg->activeSelf();
}

bool PauseView::quitQuestionShown() const {
    return quitBg && quitBg->activeSelf();
}

}  // namespace game
