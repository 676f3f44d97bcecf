/*
 * Lays the active pips out in a row centred on x = 0, in list order; missing or inactive ones take
 * no place.
 */
#include "game/meta/DaySystemView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void DaySystemView::CentrePips() {
    if (pipSpacing <= 0)
        return;
    int shown = 0;
    for (const engine::Handle<engine::Image>& pip : dayPips)
        shown += pip && pip->gameObject().activeSelf() ? 1 : 0;
    // Three shown pips at spacing 40 go to -40, 0 and 40; two go to -20 and 20.
    float x = -0.5f * pipSpacing * static_cast<float>(shown - 1);
    for (const engine::Handle<engine::Image>& pip : dayPips) {
        if (!pip || !pip->gameObject().activeSelf())
            continue;
        if (engine::RectTransform* rect = engine::RectTransform::Of(pip->gameObject()))
            rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
        x += pipSpacing;
    }
}

}  // namespace game
