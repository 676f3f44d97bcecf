/*
 * Flattens the enabled canvases into a list of touch targets, bottom to top, and does its hit
 * tests by walking that list backwards. Each frame BeforeUpdate rebuilds the list, feeds the
 * primary touch to the controls, then offers the back key to the buttons. Targets hold raw
 * pointers, so a UI component's change of state sets stale_, and the public queries rebuild before
 * they search; Find itself does not check.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UISystem::UISystem(Input& input) : input_(input) {}

Vector2 UISystem::screenSize() const {
    return {static_cast<float>(input_.screenWidth()), static_cast<float>(input_.screenHeight())};
}

void UISystem::AddCanvas(Canvas& canvas) {
    // A canvas added again gets a new, higher number, which puts it above the others of equal
    // sortingOrder.
    canvas.enableOrder_ = ++nextCanvasOrder_;
    canvases_.push_back(&canvas);
    stale_ = true;
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    stale_ = true;
}

void UISystem::SortCanvases() {
    // Insertion sort: a handful of canvases, nearly always in order already, and no allocation.
    auto below = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        return a->enableOrder_ < b->enableOrder_;
    };
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        std::size_t j = i;
        // Stops at the first canvas that belongs below c: with sorting orders 0, 5, 3, the 5 moves
        // right and the 3 drops in after the 0.
        for (; j > 0 && below(c, canvases_[j - 1]); --j)
            canvases_[j] = canvases_[j - 1];
        canvases_[j] = c;
    }
}

void UISystem::Refresh() {
    // Cleared before the walk, so an Invalidate during it still leads to another rebuild.
    stale_ = false;
    // clear() keeps the capacity, so a steady layout reuses the same storage.
    targets_.clear();
    SortCanvases();
    for (Canvas* canvas : canvases_) {
        const GameObject& go = canvas->gameObject();
        const RectTransform* rt = RectTransform::Of(go);
        if (!rt)
            continue;
        // Groups above a canvas (one nested in another, say) still apply to it.
        const GameObject* parent = go.parent();
        const CanvasGroup::State above =
            parent ? CanvasGroup::StateAt(*parent) : CanvasGroup::State{};
        visitOrder_ = canvas->sortingOrder;
        Visit(go, *rt, RectPlacement{}, above, nullptr);
    }
}

// The group state and the control come by value: what one child adds reaches its own descendants
// but not its siblings.
void UISystem::Visit(const GameObject& go, const RectTransform& rt, const RectPlacement& parent,
                     CanvasGroup::State state, Selectable* control) {
    if (rt.group_)
        state.Combine(*rt.group_);
    if (rt.selectable_) {
        control = rt.selectable_;
        // Told before the early return below, so a control learns its groups' state even when it
        // has nothing to touch.
        control->SetGroupsAllow(state.interactable);
    }
    const bool target = rt.graphic_ && rt.graphic_->raycastTarget && state.blocksRaycasts;
    const auto& children = go.children();
    if (!target && children.empty())
        return;  // a label, say: nothing here to place
    const RectPlacement placement = rt.canvas_ ? rt.canvas_->RootPlacement() : rt.PlaceIn(parent);
    // A parent goes in before its children, so a child lies later in the list and wins the hit
    // where they overlap.
    if (target)
        AddTarget(placement, *rt.graphic_, control);
    for (const auto& child : children) {
        if (!child->activeSelf())
            continue;
        const RectTransform* childRect = RectTransform::Of(*child);
        // Objects without a rect transform are not UI; a canvas inside is laid out on its own.
        if (!childRect || childRect->canvas_)
            continue;
        Visit(*child, *childRect, placement, state, control);
    }
}

void UISystem::AddTarget(const RectPlacement& p, Graphic& graphic, Selectable* control) {
    // Zero when the axes are parallel or one has no length; there is then no inverse, and the
    // divisions below would fail.
    const float det = p.axisX.x * p.axisY.y - p.axisY.x * p.axisX.y;
    if (det == 0 || p.rect.width < 0 || p.rect.height < 0)
        return;  // no inside to touch
    Target t;
    // With axisX (2, 0) and axisY (0, 4), det is 8, inverseX is (4, 0) / 8 = (0.5, 0) and inverseY
    // is (0, 2) / 8 = (0, 0.25): a point 10 to the right of the origin has x = 5 in the rectangle.
    t.inverseX = Vector2(p.axisY.y, -p.axisY.x) / det;
    t.inverseY = Vector2(-p.axisX.y, p.axisX.x) / det;
    t.origin = p.origin;
    t.min = p.rect.min();
    t.max = p.rect.max();
    // The origin need not be the rectangle's centre, so the centre is worked out in rectangle
    // space and carried to the screen through the axes.
    const Vector2 middle = (t.min + t.max) * 0.5f;
    t.middle = p.origin + p.axisX * middle.x + p.axisY * middle.y;
    t.graphic = &graphic;
    t.control = control;
    t.order = visitOrder_;
    targets_.push_back(t);
}

UIHit UISystem::Find(Vector2 screenPoint) const {
    // Top-most first: the list runs from the lowest canvas's first child to the highest
    // canvas's last.
    for (std::size_t i = targets_.size(); i-- > 0;) {
        const Target& t = targets_[i];
        const Vector2 d = screenPoint - t.origin;
        const float x = t.inverseX.x * d.x + t.inverseX.y * d.y;
        const float y = t.inverseY.x * d.x + t.inverseY.y * d.y;
        // All four edges count as inside. The first hit ends the search even when its control is
        // null, so a plain raycast graphic hides the controls under it.
        if (x >= t.min.x && x <= t.max.x && y >= t.min.y && y <= t.max.y)
            return {t.graphic, t.control};
    }
    return {};
}

UIHit UISystem::Raycast(Vector2 screenPoint) {
    if (stale_)
        Refresh();
    return Find(screenPoint);
}

bool UISystem::Reachable(const Selectable& control) {
    if (stale_)
        Refresh();
    if (!control.IsInteractable())
        return false;
    // A control may own several targets; one whose middle lands back on the control is enough,
    // even if others are covered.
    for (const Target& t : targets_) {
        if (t.control == &control && Find(t.middle).control == &control)
            return true;
    }
    return false;
}

void UISystem::BeforeUpdate() {
    Refresh();
    // Needs the fresh layout, since it calls Find without a stale check.
    FollowPointer();
    TakeBackKey();
}

void UISystem::TakeBackKey() {
    backKeyLeft_ = false;
    if (!input_.backKeyDown())
        return;
    if (stale_)
        Refresh();  // the pointer's listeners may have opened or closed a panel
    for (std::size_t i = targets_.size(); i-- > 0;) {
        // The cast of a null control gives null, so targets without a control drop out here too.
        auto* button = dynamic_cast<Button*>(targets_[i].control);
        if (!button || !button->backKey)
            continue;
        // A covered or disabled button is passed over without ending the search, so one further
        // down may still take the key.
        if (button->IsInteractable() && Find(targets_[i].middle).control == button) {
            button->Click();  // last: its listeners may change anything
            return;
        }
    }
    backKeyLeft_ = true;
}

void UISystem::FollowPointer() {
    const bool touching = input_.uiTouchCount() > 0;
    const Touch touch = input_.uiTouch();
    const Vector2 at = touching ? touch.position : input_.mousePosition();
    const UIHit hit = Find(at);
    pointerOverUI_ = hit.graphic != nullptr;
    if (!touching)
        return;

    // Listeners run last in each branch: they may disable or destroy anything, including the
    // control and what `hit` points to.
    switch (touch.phase) {
        case TouchPhase::Began: {
            if (Selectable* old = pressed_.get())
                old->SetPressed(false);  // its release never came
            // Remembered even when the control is not interactable: it gets no OnPointerDown, but
            // if it becomes live during the touch it can still show as pressed, be dragged and be
            // clicked.
            pressed_ = hit.control;
            Selectable* control = hit.control;
            if (control && control->IsInteractable()) {
                control->SetPressed(true);
                control->OnPointerDown(at);
            }
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            Selectable* control = pressed_.get();
            if (!control)
                break;
            const bool live = control->IsInteractable();
            // Moving off clears the pressed look but not pressed_, so moving back restores it, and
            // OnDrag goes on while the touch is outside.
            control->SetPressed(live && hit.control == control);
            if (live && touch.phase == TouchPhase::Moved)
                control->OnDrag(at);
            break;
        }
        case TouchPhase::Ended: {
            Selectable* control = pressed_.get();
            // Emptied before the control's handlers run, so pressedControl() already reports none
            // to them.
            pressed_.reset();
            if (!control)
                break;
            control->SetPressed(false);
            if (!control->IsInteractable())
                break;
            if (touch.deltaPosition != Vector2(0.0f)) {
                // OnDrag may destroy the control; the handle is then empty and the click below is
                // skipped.
                Handle<Selectable> keep(control);
                control->OnDrag(at);  // the last move came with the release
                if (!keep)
                    break;
            }
            if (hit.control == control)
                control->OnPointerClick();
            break;
        }
        case TouchPhase::Canceled: {
            if (Selectable* control = pressed_.get())
                control->SetPressed(false);
            pressed_.reset();
            break;
        }
    }
}

}  // namespace engine
