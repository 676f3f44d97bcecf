#pragma once

#include <memory>

#include "engine/base/Types.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Material;
struct Sprite;

// A sprite (or a plain rectangle without one) stretched over the rectangle and multiplied by
// the colour. A filled image shows only a share of itself, for bars and round gauges.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const Sprite* sprite = nullptr;
    // Null draws the sprite; a material can draw something else in the sprite's shape (the
    // blurred frame behind, for one).
    std::shared_ptr<Material> material;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left (of the centre).
    int fillOrigin = 0;
    // Radial360 only: which way round the fill grows from its origin.
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // Whether a point of the image, as shares of its rectangle (0..1 from the bottom-left), is
    // drawn: always for a simple image, inside the filled share for a filled one. The renderer
    // cuts the fill by the same rule.
    bool FillContains(Vector2 point) const;

    // Sizes the rectangle to the sprite's native size.
    void SetNativeSize();

private:
    float fillAmount_ = 1;
};

}  // namespace engine
