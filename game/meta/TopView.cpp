/*
 * Passes visibility, fill and unlock icon on to the top bar's controls, skipping those that are
 * unset. Fills and icons go to both images of a pair, while the fill is read back from `progress`
 * alone.
 */
#include "game/meta/TopView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void TopView::Show() {
    if (bg)
        bg->SetActive(true);
}

void TopView::Hide() {
    if (bg)
        bg->SetActive(false);
}

void TopView::SetFills(float amount) {
    if (progress)
        progress->SetFillAmount(amount);
    if (mirrorProgress)
        mirrorProgress->SetFillAmount(amount);
}

void TopView::SetIcons(const engine::Sprite* icon) {
    if (nextUnlock)
        nextUnlock->sprite = icon;
    if (mirrorNextUnlock)
        mirrorNextUnlock->sprite = icon;
}

float TopView::Fill() const {
    return progress ? progress->fillAmount() : 0.0f;
}

}  // namespace game
