/*
 * Turns anchors, pivot, size and the Transform's local values into a rectangle on the screen.
 * placement() climbs the parents until it meets a canvas or a parent without a rect transform, and
 * PlaceIn() applies one level at a time on the way back down. Corners, hit tests and screen
 * positions are read from that result, which is computed anew on each call and not stored.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

bool RectPlacement::ToLocal(Vector2 screen, Vector2& local) const {
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    // The determinant is the signed area in pixels of one square canvas unit; near zero the map
    // has no inverse and `local` is left untouched.
    if (std::abs(det) < 1e-12f)
        return false;
    const Vector2 d = screen - origin;
    local = {(axisY.y * d.x - axisY.x * d.y) / det, (axisX.x * d.y - axisX.y * d.x) / det};
    return true;
}

bool RectPlacement::Contains(Vector2 screen) const {
    Vector2 local;
    return ToLocal(screen, local) && rect.Contains(local);
}

RectTransform* RectTransform::Of(const GameObject& go) {
    // The per-frame walk asks this of every UI object; comparing the exact type is a fraction
    // of a dynamic_cast's cost. The Transform is always first and the rect transform usually
    // right after it.
    const auto& components = go.components();
    for (std::size_t i = 1; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (typeid(*c) == typeid(RectTransform))
            return static_cast<RectTransform*>(c);
    }
    return nullptr;
}

void RectTransform::Awake() {
    // Components added before this one found no rect transform when they were enabled.
    for (const auto& c : gameObject().components()) {
        if (c.get() == this)
            break;
        if (!c->isActiveAndEnabled())
            continue;
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()))
            canvas_ = canvas;
        else if (auto* group = dynamic_cast<CanvasGroup*>(c.get()))
            group_ = group;
        else if (auto* graphic = dynamic_cast<Graphic*>(c.get()))
            graphic_ = graphic;
        else if (auto* selectable = dynamic_cast<Selectable*>(c.get()))
            selectable_ = selectable;
    }
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector3 p = transform().localPosition();
    transform().SetLocalPosition({position.x, position.y, p.z});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta * pivot;
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta * (Vector2(1) - pivot);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // With size 100, pivot 0.5 and position 0 the low offset is -50. Setting it to -30 gives a
    // move of 20, size 80 and position 10, so the high offset is still 10 + 40 = 50.
    const Vector2 move = value - offsetMin();
    sizeDelta -= move;
    SetAnchoredPosition(anchoredPosition() + move * (Vector2(1) - pivot));
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 move = value - offsetMax();
    sizeDelta += move;
    // The position shifts by the pivot's share of the growth; with pivot 0 it stays put and the
    // rectangle grows on the high side only.
    SetAnchoredPosition(anchoredPosition() + move * pivot);
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
    const Vector2 parentMin = parent.rect.min();
    const Vector2 parentSize = parent.rect.size();
    const Vector2 lowAnchor = parentMin + parentSize * anchorMin;
    const Vector2 highAnchor = parentMin + parentSize * anchorMax;
    // Anchors 0.25 and 0.75 in a parent 400 wide are 200 apart, so a sizeDelta of -20 gives a
    // width of 180.
    const Vector2 size = highAnchor - lowAnchor + sizeDelta;
    const Transform& t = transform();
    const Vector3 local = t.localPosition();
    // The anchored position counts from a point between the anchors, picked by the pivot: halfway
    // for 0.5, on the high anchor for 1.
    const Vector2 pivotAt =
        lowAnchor + (highAnchor - lowAnchor) * pivot + Vector2(local.x, local.y);

    const Vector3 scale = t.localScale();
    Vector2 ownX{scale.x, 0};
    Vector2 ownY{0, scale.y};
    const Quaternion q = t.localRotation();
    if (q.x != 0 || q.y != 0 || q.z != 0) {
        // Only the turn about Z counts: the image of the x axis under the rotation, flattened.
        float c = 1 - 2 * (q.y * q.y + q.z * q.z);
        float s = 2 * (q.x * q.y + q.w * q.z);
        // A tilt out of the screen plane can shorten the flattened axis; dividing by its length
        // keeps the turn and leaves size to the scale alone.
        const float len = std::sqrt(c * c + s * s);
        if (len > 1e-6f) {
            c /= len;
            s /= len;
        } else {
            // The x axis points along Z and has no direction on screen, so the rectangle is left
            // unturned.
            c = 1;
            s = 0;
        }
        ownX = {c * scale.x, s * scale.x};
        ownY = {-s * scale.y, c * scale.y};
    }

    RectPlacement out;
    // The parent's axes already hold the scale and turn of the levels above, so both pass down the
    // chain.
    out.axisX = parent.axisX * ownX.x + parent.axisY * ownX.y;
    out.axisY = parent.axisX * ownY.x + parent.axisY * ownY.y;
    out.origin = parent.ToScreen(pivotAt);
    // Measured from the pivot, which is the local origin: width 100 with pivot 0.5 runs from -50
    // to 50.
    out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return out;
}

RectPlacement RectTransform::placement() const {
    if (canvas_)
        return canvas_->RootPlacement();
    // Outside a canvas the parent is a point at the screen origin: positions are in pixels.
    const GameObject* parent = gameObject().parent();
    const RectTransform* parentRect = parent ? Of(*parent) : nullptr;
    return PlaceIn(parentRect ? parentRect->placement() : RectPlacement{});
}

Rect RectTransform::rect() const {
    return placement().rect;
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    const RectPlacement p = placement();
    const Vector2 lo = p.rect.min();
    const Vector2 hi = p.rect.max();
    return {p.ToScreen(lo), p.ToScreen({lo.x, hi.y}), p.ToScreen(hi), p.ToScreen({hi.x, lo.y})};
}

bool RectTransform::RectangleContainsScreenPoint(Vector2 screenPoint) const {
    return placement().Contains(screenPoint);
}

Vector2 RectTransform::position() const {
    return placement().origin;
}

void RectTransform::SetPosition(Vector2 screenPoint) {
    if (canvas_)
        return;  // a canvas covers the screen wherever it is
    const GameObject* parent = gameObject().parent();
    const RectTransform* parentRect = parent ? Of(*parent) : nullptr;
    const RectPlacement parentPlacement = parentRect ? parentRect->placement() : RectPlacement{};
    Vector2 inParent;
    // A parent squashed to a line cannot be mapped back, so the position stays as it was.
    if (!parentPlacement.ToLocal(screenPoint, inParent))
        return;
    const Vector2 parentMin = parentPlacement.rect.min();
    const Vector2 parentSize = parentPlacement.rect.size();
    const Vector2 lowAnchor = parentMin + parentSize * anchorMin;
    const Vector2 highAnchor = parentMin + parentSize * anchorMax;
    // Undoes the pivot sum in PlaceIn(): taking off the anchor reference point leaves the anchored
    // position.
    SetAnchoredPosition(inParent - (lowAnchor + (highAnchor - lowAnchor) * pivot));
}

Vector2 RectTransform::ScreenPointToNormalized(Vector2 screenPoint) const {
    const RectPlacement p = placement();
    Vector2 local;
    // Guards the division below; a rectangle without area gives the shares of its bottom-left
    // corner.
    if (!p.ToLocal(screenPoint, local) || p.rect.width == 0 || p.rect.height == 0)
        return {0, 0};
    return (local - p.rect.min()) / p.rect.size();
}

}  // namespace engine
