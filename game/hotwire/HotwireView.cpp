/*
 * Drives the widgets of the hotwire overlay: it shows and hides the panel, writes the countdown,
 * drops penalty numbers and keeps a row of step icons. The row is two parallel lists: slots stay
 * in position order while icons trade places, and an icon belongs in the slot with its own index.
 * A swap therefore changes the list first and moves the icons afterwards, at once or in a
 * coroutine. Each swap stamps a new number from flights_ on its icons, so an older animation can
 * tell that an icon is no longer its own.
 */
#include "game/hotwire/HotwireView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hotwire/HighjackStep.h"
#include "game/hotwire/StepView.h"

namespace game {

namespace {

void PlaceIn(StepView& icon, engine::Transform& slot) {
    icon.transform().SetParent(&slot, false);
    // Zero offset puts the icon right on its slot, whatever offset a flight had left it with.
    icon.transform().SetLocalPosition({0, 0, 0});
}

}  // namespace

void HotwireView::Show() {
    gameObject().SetActive(true);
    // An empty pill would show until the first tick: it comes with its label instead.
    if (countDownPanel)
        countDownPanel->SetActive(false);
    if (timelineParent)
        timelineParent->gameObject().SetActive(false);
    if (panelAnchor)
        panelAnchor->SetActive(false);
}

void HotwireView::SetCountdown(const std::string& text) {
    if (countDown)
        countDown->text = text;
    if (countDownPanel)
        countDownPanel->SetActive(true);
}

void HotwireView::Hide() {
    gameObject().SetActive(false);
}

void HotwireView::ShowTimeline() {
    if (timelineParent)
        timelineParent->gameObject().SetActive(true);
    if (panelAnchor)
        panelAnchor->SetActive(true);
}

void HotwireView::HideTimeLine() {
    if (timelineParent)
        timelineParent->gameObject().SetActive(false);
    if (panelAnchor)
        panelAnchor->SetActive(false);
}

// Only the group's alpha changes: the object stays active, so its coroutines keep running, unlike
// after Hide. Show leaves alpha as it is.
void HotwireView::MakeTransparent() {
    if (auto* group = GetComponent<engine::CanvasGroup>())
        group->alpha = 0;
}

StepView* HotwireView::AddStep(const HighjackStep& info) {
    if (!timelineParent || !stepSlotPrefab || !stepViewPrefab)
        return nullptr;
    engine::GameObject& slot = scene().Instantiate(*stepSlotPrefab, timelineParent.get());
    engine::GameObject& iconObject = scene().Instantiate(*stepViewPrefab, &slot.transform());
    StepView* icon = iconObject.GetComponent<StepView>();
    // Both lists grow together, even when the prefab has no StepView and the icon entry is null,
    // so that index i keeps meaning the same position in each.
    stepSlots.emplace_back(&slot);
    steps.emplace_back(icon);
    if (icon && icon->icon)
        icon->icon->sprite = info.icon;
    // The row is centred, so one more slot shifts the earlier ones too.
    LayOutSlots();
    return icon;
}

void HotwireView::ClearTimeLine() {
    auto& scenes = engine().scenes;
    for (auto& icon : steps) {
        if (icon)
            scenes.Destroy(icon->gameObject());
    }
    for (auto& slot : stepSlots) {
        if (slot)
            scenes.Destroy(*slot);
    }
    // With the lists empty, IndexOf gives -1 and SlotOf gives null, so a swap still in flight
    // finds no slot and moves nothing.
    steps.clear();
    stepSlots.clear();
}

void HotwireView::JumbleSteps() {
    const int count = static_cast<int>(std::min(steps.size(), stepSlots.size()));
    for (int i = 0; i < count; ++i) {
        // The partner is drawn from the whole row and may be i itself, which leaves that icon
        // where it is.
        const int j = engine().random.Range(0, count);
        auto a = static_cast<std::size_t>(i);
        auto b = static_cast<std::size_t>(j);
        std::swap(steps[a], steps[b]);
        // A new number takes both icons away from a running animation, which would otherwise go on
        // moving them after they are seated here.
        const unsigned flight = ++flights_;
        for (const auto& icon : {steps[a], steps[b]}) {
            if (icon) {
                icon->swapFlight = flight;
                SeatInItsSlot(*icon);
            }
        }
    }
}

void HotwireView::Swap(StepView& toMove, StepView& toReplace, bool isAnimated) {
    // Selection comes before the checks, so passing the same icon twice just selects it.
    toMove.Select();
    if (&toMove == &toReplace)
        return;
    const int from = IndexOf(toMove);
    const int to = IndexOf(toReplace);
    if (from < 0 || to < 0)
        return;
    // The list changes before anything moves, because SlotOf reads it: from here on each icon's
    // slot is its destination.
    std::swap(steps[static_cast<std::size_t>(from)], steps[static_cast<std::size_t>(to)]);
    // This swap moves the two icons from now on, whatever an earlier one was doing with them.
    const unsigned flight = ++flights_;
    toMove.swapFlight = flight;
    toReplace.swapFlight = flight;
    // An overlay that is not showing runs no sequences: the icons jump.
    if (isAnimated && gameObject().activeInHierarchy()) {
        StartCoroutine(SwapAnimation(&toMove, &toReplace, flight), "HotwireView.Swap");
        return;
    }
    SeatInItsSlot(toMove);
    SeatInItsSlot(toReplace);
}

// Each icon flies from where it shows at the tap to the slot of its place in the list and
// lands there. A swap that starts while another still moves one of its icons (two fast taps)
// takes that icon over from where it shows; the earlier flight lets go of it, so no flight
// lands an icon in a slot the list has given to another.
engine::Task HotwireView::SwapAnimation(engine::Handle<StepView> mover,
                                        engine::Handle<StepView> replaced, unsigned flight) {
    // Start points are read as row positions, because an icon caught in mid-flight is still a
    // child of its old slot and sits at an offset from it.
    const engine::Vector3 moverFrom = RowPosition(*mover);
    const engine::Vector3 replacedFrom = RowPosition(*replaced);
    const auto ours = [flight](const engine::Handle<StepView>& icon) {
        return icon && icon->swapFlight == flight;
    };
    float elapsed = 0;
    co_await engine::NextFrame();
    // Ownership is tested per icon. If A and B are swapping and a new swap takes B, this flight
    // still lands A; once both are taken or gone, it ends without seating either.
    while (ours(mover) || ours(replaced)) {
        elapsed += engine().time.deltaTime();
        const float progress = elapsed / kSwapDuration;
        if (progress >= 1) {
            // Seating makes the icon a child of its new slot; until then it flies as a child of
            // the old one.
            if (ours(mover))
                SeatInItsSlot(*mover);
            if (ours(replaced))
                SeatInItsSlot(*replaced);
            co_return;
        }
        const float t = engine::math::Clamp01(progress);
        const float h = swapAnimCurve ? swapAnimCurve(progress) : 0.0f;
        const engine::Vector3 lift{0, h * kSwapArcHeight, 0};
        const auto fly = [this, t](StepView& icon, engine::Vector3 from, engine::Vector3 arc) {
            const engine::Transform* slot = SlotOf(icon);
            const engine::Transform* shownIn = icon.transform().parent();
            if (!slot || !shownIn)
                return;
            // Example: an icon leaves slot x -140 for slot x 0. After 0.1 s of 0.25 s, t is 0.4
            // and its row position is -84; its parent is still the slot at -140, so the local x
            // becomes 56.
            const engine::Vector3 to = slot->localPosition();
            // The slots are siblings: a row position less the icon's own slot is its offset.
            icon.transform().SetLocalPosition(from + (to - from) * t + arc -
                                              shownIn->localPosition());
        };
        if (ours(mover))
            fly(*mover, moverFrom, lift);
        if (ours(replaced))
            fly(*replaced, replacedFrom, -lift);
        co_await engine::NextFrame();
    }
}

// Looks the slot up by the icon's place in the list, not by its current parent, which lags behind
// during a flight. Null means the icon is not in the row or its slot is gone, and callers then
// leave the icon alone.
engine::Transform* HotwireView::SlotOf(const StepView& icon) const {
    const int index = IndexOf(icon);
    if (index < 0 || static_cast<std::size_t>(index) >= stepSlots.size())
        return nullptr;
    const engine::Handle<engine::GameObject>& slot = stepSlots[static_cast<std::size_t>(index)];
    return slot ? &slot->transform() : nullptr;
}

void HotwireView::SeatInItsSlot(StepView& icon) {
    if (engine::Transform* slot = SlotOf(icon))
        PlaceIn(icon, *slot);
}

// Adding the parent slot's position gives coordinates shared by the whole row, so icons in
// different slots can be compared and blended.
engine::Vector3 HotwireView::RowPosition(const StepView& icon) {
    const engine::Transform* slot = icon.transform().parent();
    return icon.transform().localPosition() +
           (slot ? slot->localPosition() : engine::Vector3{0, 0, 0});
}

void HotwireView::SpawnFallingNum(int val) {
    if (!fallingNumberPrefab || !fallingNumSpawnPoint)
        return;
    engine::GameObject& number =
        scene().Instantiate(*fallingNumberPrefab, &fallingNumSpawnPoint->transform());
    // The sign is added here, so val is passed as a positive amount: 15 reads -15.
    if (auto* label = number.GetComponentInChildren<engine::Text>(true))
        label->text = "-" + std::to_string(val);
    // Numbers whose time is up are dropped from the list here, so it does not grow with every
    // penalty.
    std::erase_if(fallingNumbers_, [](const auto& n) { return !n || n->isDestroyed(); });
    fallingNumbers_.emplace_back(&number);
    // DestroyLater could not run on an inactive overlay, so the number is removed at once instead
    // of lingering.
    if (!gameObject().activeInHierarchy()) {
        engine().scenes.Destroy(number);
        return;
    }
    StartCoroutine(DestroyLater(&number, kFallingNumLifetime), "HotwireView.FallingNum");
}

engine::Task HotwireView::DestroyLater(engine::Handle<engine::GameObject> target, float seconds) {
    co_await engine::WaitSeconds(seconds);
    // OnDisable may have removed the number during the wait.
    if (target)
        engine().scenes.Destroy(*target);
}

void HotwireView::OnDisable() {
    for (auto& number : fallingNumbers_) {
        if (number)
            engine().scenes.Destroy(*number);
    }
    fallingNumbers_.clear();
}

// Compares identity, so null entries never match; -1 means the icon is not in the row.
int HotwireView::IndexOf(const StepView& icon) const {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].get() == &icon)
            return static_cast<int>(i);
    }
    return -1;
}

void HotwireView::LayOutSlots() {
    // The middle index is fractional for an even count. With spacing 140, three slots stand at
    // -140, 0 and 140, and four at -210, -70, 70 and 210.
    const float middle = (static_cast<float>(stepSlots.size()) - 1) * 0.5f;
    for (std::size_t i = 0; i < stepSlots.size(); ++i) {
        if (stepSlots[i])
            stepSlots[i]->transform().SetLocalPosition(
                {(static_cast<float>(i) - middle) * slotSpacing, 0, 0});
    }
}

}  // namespace game
