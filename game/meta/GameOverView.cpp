/*
 * Shows and hides the panel through its root object, and sets its opacity through that object's
 * canvas group, which leaves the object's active state alone.
 */
#include "game/meta/GameOverView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void GameOverView::Show() {
    if (bg)
        bg->SetActive(true);
}

void GameOverView::Hide() {
    if (bg)
        bg->SetActive(false);
}

void GameOverView::MakeTransparent() {
    SetAlpha(0);
}

void GameOverView::MakeOpaque() {
    SetAlpha(1);
}

void GameOverView::SetAlpha(float alpha) {
    if (!bg)
        return;
    if (auto* group = bg->GetComponent<engine::CanvasGroup>())
        group->alpha = alpha;
}

}  // namespace game
