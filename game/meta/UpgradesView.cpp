/*
 * Switches the upgrade menu's root object on and off and colours prices, skipping handles that are
 * empty.
 */
#include "game/meta/UpgradesView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void UpgradesView::Show() {
    if (bg)
        bg->SetActive(true);
}

void UpgradesView::Hide() {
    if (bg)
        bg->SetActive(false);
}

void UpgradesView::ShowPriceShort(const engine::Handle<engine::Text>& price,
                                  bool shortOfCash) const {
    if (price)
        price->color = shortOfCash ? shortColor : priceColor;
}

bool UpgradesView::IsShown() const {
    // Reads the object's own switch, so an inactive parent does not matter here.
    return bg && bg->activeSelf();
}

}  // namespace game
