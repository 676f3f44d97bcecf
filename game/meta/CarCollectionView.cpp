/*
 * Switches the panel through its holder and spreads the colour buttons evenly around the centre.
 */
#include "game/meta/CarCollectionView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/ColorBtn.h"

namespace game {

void CarCollectionView::Show() {
    if (holder)
        holder->SetActive(true);
}

void CarCollectionView::Hide() {
    if (holder)
        holder->SetActive(false);
}

void CarCollectionView::ArrangeColorButtons(const std::vector<ColorBtn*>& buttons) const {
    const float count = static_cast<float>(buttons.size());
    // Three buttons at spacing 150 start at -150 and land on -150, 0 and 150; a single one sits at
    // 0.
    const float first = -0.5f * colorBtnSpacing * (count - 1);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* rect = buttons[i]->gameObject().GetComponent<engine::RectTransform>();
        if (rect)
            rect->SetAnchoredPosition({first + colorBtnSpacing * static_cast<float>(i), 0});
    }
}

}  // namespace game
