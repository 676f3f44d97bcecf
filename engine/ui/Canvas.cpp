/*
 * Turns the screen's pixel size into a single scale factor, and from that into the root placement
 * with the whole screen as its rectangle. The factor comes from the smaller ratio or from a blend,
 * as screenMatchMode selects. Nothing is cached, so each call sees the current screen size and
 * reference. Enabling links the canvas to its rect transform and registers it with the UI system;
 * disabling undoes both.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine {

float Canvas::ScaleFactor(Vector2 screen, Vector2 reference, float matchWidthOrHeight) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return 1;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending the logarithms makes a half-way match scale a 2:1 mismatch by its square root,
    // the same either way round.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // A 2160x1920 screen on a 1080x1920 reference has logs 1 and 0; match 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::ExpandFactor(Vector2 screen, Vector2 reference) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return 1;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

Vector2 Canvas::screenSize() const {
    const Vector2 screen = engine().ui.screenSize();
    // Falling back to the reference makes both ratios 1, so the layout comes out unscaled.
    return screen.x > 0 && screen.y > 0 ? screen : referenceResolution;
}

float Canvas::scaleFactor() const {
    return screenMatchMode == ScreenMatchMode::Expand
               ? ExpandFactor(screenSize(), referenceResolution)
               : ScaleFactor(screenSize(), referenceResolution, matchWidthOrHeight);
}

Vector2 Canvas::size() const {
    return screenSize() / scaleFactor();
}

RectPlacement Canvas::RootPlacement() const {
    const Vector2 screen = screenSize();
    const float scale = scaleFactor();
    const Vector2 units = screen / scale;
    RectPlacement p;
    // The rectangle is centred on its pivot. A 1080x2400 screen on a 1080x1920 reference expands
    // by 1, giving a corner at (-540, -1200) and an origin at pixel (540, 1200).
    p.rect = {-units.x * 0.5f, -units.y * 0.5f, units.x, units.y};
    p.axisX = {scale, 0};
    p.axisY = {0, scale};
    p.origin = screen * 0.5f;
    return p;
}

void Canvas::Awake() {
    if (!RectTransform::Of(gameObject()))
        gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (auto* rt = RectTransform::Of(gameObject()))
        rt->canvas_ = this;
    engine().ui.AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* rt = RectTransform::Of(gameObject()); rt && rt->canvas_ == this)
        rt->canvas_ = nullptr;
    engine().ui.RemoveCanvas(*this);
}

}  // namespace engine
