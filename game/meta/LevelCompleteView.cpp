/*
 * Shows and hides the three overlay panels through their background objects and fades the overlay
 * through one canvas group; a panel with no background set is skipped.
 */
#include "game/meta/LevelCompleteView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

namespace {
void SetActive(const engine::Handle<engine::GameObject>& go, bool value) {
    if (go)
        go->SetActive(value);
}
}  // namespace

void LevelCompleteView::View0Data::Show() const {
    SetActive(bg, true);
}
void LevelCompleteView::View0Data::Hide() const {
    SetActive(bg, false);
}
void LevelCompleteView::View1Data::Show() const {
    SetActive(bg, true);
}
void LevelCompleteView::View1Data::Hide() const {
    SetActive(bg, false);
}
void LevelCompleteView::View2Data::Show() const {
    SetActive(bg, true);
}
void LevelCompleteView::View2Data::Hide() const {
    SetActive(bg, false);
}

void LevelCompleteView::MakeTransparent() {
    SetAlpha(0);
}

void LevelCompleteView::MakeOpaque() {
    SetAlpha(1);
}

void LevelCompleteView::SetAlpha(float alpha) {
    // The view's own object stands in only when no holder is set. A holder without a canvas group
    // leaves the alpha as it was.
    engine::GameObject* holder = canvasGroupHolder ? canvasGroupHolder.get() : &gameObject();
    if (auto* group = holder->GetComponent<engine::CanvasGroup>())
        group->alpha = alpha;
}

}  // namespace game
