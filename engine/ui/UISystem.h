#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/FrameSystem.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Input;
class RectTransform;
struct RectPlacement;

// What a touch at a screen point lands on: the top-most graphic catching raycasts there, and
// the control it belongs to (the nearest enabled button or slider at or above it), if any.
struct UIHit {
    Graphic* graphic = nullptr;
    Selectable* control = nullptr;
};

// Runs the screen overlays before Update each frame: takes the layout of every enabled canvas
// (parent before child, into a flat list of touch targets), then follows the primary touch:
// the control under a touch-down is pressed, shows its pressed tint while the touch is over
// it, and clicks when the touch is released over it, even after moving off and back on. A
// release elsewhere, or a cancelled touch, clicks nothing.
//
// Touches are never taken from the game: input reports them whether or not a control was
// hit, and the game asks IsPointerOverUI() when it cares. Steady-state frames allocate nothing.
//
// The back key clicks the top-most button marked `backKey` that a finger could tap now: live,
// and what a touch at its middle lands on. Where none is, the game hears of it (backKeyLeft).
class UISystem : public FrameSystem {
public:
    explicit UISystem(Input& input);
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    SpriteRegistry sprites;

    void BeforeUpdate() override;

    // Whether the primary pointer (the touch while there is one, else the mouse) was over a
    // graphic catching raycasts when this frame's UI events ran.
    bool IsPointerOverUI() const { return pointerOverUI_; }
    // The top-most raycast target at a screen point. Uses the layout taken before Update, or
    // takes it again when a UI component has been enabled or disabled since.
    UIHit Raycast(Vector2 screenPoint);
    // Takes the layout now, for callers that moved controls after this frame's UI events.
    void Refresh();
    // The control is live and a touch at the middle of its own rectangle lands on it.
    bool Reachable(const Selectable& control);
    // The back key was pressed for this frame and no button took it.
    bool backKeyLeft() const { return backKeyLeft_; }
    // The sorting order of the canvas holding the top-most touch target; `orNone` without one.
    int topTargetOrder(int orNone) const {
        return targets_.empty() ? orNone : targets_.back().order;
    }

    // From input; zero while the platform has not said.
    Vector2 screenSize() const;
    // The control that the held touch began on (it may have moved off it since).
    Selectable* pressedControl() const { return pressed_.get(); }
    // Touch targets in the last layout, bottom to top.
    int targetCount() const { return static_cast<int>(targets_.size()); }
    // The enabled canvases, in the order of the last layout with later arrivals at the end.
    const std::vector<Canvas*>& canvases() const { return canvases_; }

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class Graphic;
    friend class Selectable;

    struct Target {
        // Screen to rectangle space: rows of the inverse of the placement's axes.
        Vector2 inverseX, inverseY, origin;
        Vector2 min, max;
        Vector2 middle;  // on the screen
        Graphic* graphic;
        Selectable* control;
        int order;  // of its canvas
    };

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // A UI component changed state: the target list may hold pointers to it.
    void Invalidate() { stale_ = true; }

    void SortCanvases();
    // `parent` is where the parent sits; a canvas places itself.
    void Visit(const GameObject& go, const RectTransform& rt, const RectPlacement& parent,
               CanvasGroup::State state, Selectable* control);
    void AddTarget(const RectPlacement& placement, Graphic& graphic, Selectable* control);
    UIHit Find(Vector2 screenPoint) const;
    void FollowPointer();
    void TakeBackKey();

    Input& input_;
    std::vector<Canvas*> canvases_;
    std::vector<Target> targets_;
    Handle<Selectable> pressed_;
    int nextCanvasOrder_ = 0;
    int visitOrder_ = 0;
    bool stale_ = true;
    bool backKeyLeft_ = false;
    bool pointerOverUI_ = false;
};

}  // namespace engine
