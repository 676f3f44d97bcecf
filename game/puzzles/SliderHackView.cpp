/*
 * Places the win zone over the bar through its anchors and switches the screen and its parts on
 * and off; parts left unset are skipped.
 */
#include "game/puzzles/SliderHackView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

template <class T>
void SetShown(const engine::Handle<T>& part, bool shown) {
    if (part)
        part->gameObject().SetActive(shown);
}

}  // namespace

void SliderHackView::SetWinZone(float start, float end) {
    engine::RectTransform* zone = winZone ? winZone->rectTransform() : nullptr;
    if (!zone)
        return;
    // Anchors are shares of the parent's width, so 0.4 and 0.6 cover the middle fifth of it. The
    // vertical placement is kept throughout.
    zone->anchorMin.x = start;
    zone->anchorMax.x = end;
    zone->SetAnchoredPosition({0, zone->anchoredPosition().y});
    zone->SetOffsetMin({0, zone->offsetMin().y});
    // Whatever width the zone was authored with, it spans exactly start..end.
    zone->SetOffsetMax({0, zone->offsetMax().y});
}

void SliderHackView::ShowWinZone() {
    SetShown(winZone, true);
}

void SliderHackView::Show() {
    gameObject().SetActive(true);
}

void SliderHackView::Hide() {
    gameObject().SetActive(false);
}

void SliderHackView::Completed() {
    if (lockAnims)
        lockAnims->SetTrigger("Unlocked");
    // Parts go one by one because the screen itself stays up until Hide.
    for (const auto& point : progressPoints)
        SetShown(point, false);
    SetShown(timingBar, false);
    SetShown(normalBackground, false);
    SetShown(successBackground, true);
}

}  // namespace game
