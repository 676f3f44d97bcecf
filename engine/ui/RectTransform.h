#pragma once

#include <array>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class Selectable;

// Where a rectangle sits on screen: the rectangle in its own space (relative to its pivot, in
// canvas units) and the map from that space to screen pixels.
struct RectPlacement {
    Rect rect;
    Vector2 axisX{1, 0};
    Vector2 axisY{0, 1};
    Vector2 origin{0, 0};  // the pivot, in pixels

    Vector2 ToScreen(Vector2 local) const { return origin + axisX * local.x + axisY * local.y; }
    // False when the rectangle is squashed to a line (a zero scale) and has no inside.
    bool ToLocal(Vector2 screen, Vector2& local) const;
    bool Contains(Vector2 screen) const;
};

// The layout of a UI object inside its parent's rectangle. The object's Transform keeps its
// share: local position x and y are the anchored position (the pivot's offset from the anchor
// reference point), and its local scale (x, y) and rotation about Z turn and size the rectangle
// about the pivot. So moving a UI object's Transform moves the control, and "local position
// zero" puts it on its anchors. Transform::position() knows nothing of anchors: use position()
// here for screen pixels.
//
// Sizes and positions are in canvas units, which the canvas scales to the screen.
class RectTransform final : public Component {
public:
    // Shares of the parent's rectangle, 0..1 from its bottom-left corner.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point the rectangle is positioned, turned and scaled about, as shares of its size.
    Vector2 pivot{0.5f, 0.5f};
    // Size minus the distance between the anchors: the size itself when the anchors meet.
    Vector2 sizeDelta{100, 100};

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Bottom-left corner relative to the bottom-left anchor, and top-right relative to the
    // top-right anchor. Setting one keeps the other corner in place.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);
    // Anchors on the parent's corners and no offsets: the same rectangle as the parent.
    void StretchToParent();

    // These are computed now from the chain of parents (a few steps each), so they see changes
    // made earlier in the frame.

    // The rectangle in the object's own space, relative to the pivot, in canvas units.
    Rect rect() const;
    // Screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners() const;
    bool RectangleContainsScreenPoint(Vector2 screenPoint) const;
    // The pivot in screen pixels; setting it changes the anchored position.
    Vector2 position() const;
    void SetPosition(Vector2 screenPoint);
    // A screen point as shares of the rectangle (0..1 inside it, from the bottom-left corner).
    Vector2 ScreenPointToNormalized(Vector2 screenPoint) const;
    RectPlacement placement() const;

    // The placement of this rectangle inside a parent placed at `parent`.
    RectPlacement PlaceIn(const RectPlacement& parent) const;

    // Links the UI components of this object that were enabled before it was added.
    void Awake() override;

    // The object's rect transform, found faster than GetComponent (an exact type match).
    static RectTransform* Of(const GameObject& go);

    // The enabled UI components on this object, or null (for drawing).
    Canvas* canvas() const { return canvas_; }
    CanvasGroup* group() const { return group_; }
    Graphic* graphic() const { return graphic_; }

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class Graphic;
    friend class Selectable;
    friend class UISystem;

    // The enabled UI components of this object, so the per-frame walk needs no lookups.
    Canvas* canvas_ = nullptr;
    CanvasGroup* group_ = nullptr;
    Graphic* graphic_ = nullptr;
    Selectable* selectable_ = nullptr;
};

}  // namespace engine
