#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The root of a screen overlay. Its rectangle is the whole screen, measured in canvas units:
// the layout is authored for `referenceResolution` and scaled to the screen size that input
// reports. The controls under it draw and catch touches in hierarchy order (later siblings on
// top); canvases stack by `sortingOrder`, higher on top, then by the order they were enabled.
//
// Scaling with `MatchWidthOrHeight`: the factor is screen width / reference width when matching
// width (0), screen height / reference height when matching height (1), and the geometric blend
// of the two in between. With `Expand` (the default) it is the smaller of the two ratios, so the
// whole reference rectangle always fits: on the tall phones this portrait game runs on, rows of
// buttons keep their width and the extra height becomes space between the anchored panels; on
// a screen wider than the reference, the layout keeps its height and gains room at the sides.
class Canvas : public Component {
public:
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;

    // Pixels per canvas unit for a screen (1 when a size is unknown).
    static float ScaleFactor(Vector2 screen, Vector2 reference, float matchWidthOrHeight);
    static float ExpandFactor(Vector2 screen, Vector2 reference);

    // The screen in pixels; the reference resolution while input knows no screen size.
    Vector2 screenSize() const;
    float scaleFactor() const;
    // The canvas rectangle in canvas units.
    Vector2 size() const;
    RectPlacement RootPlacement() const;

    // A canvas needs a rect transform for its children to measure from; one is added if absent.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    int enableOrder_ = 0;
};

}  // namespace engine
