/*
 * Keeps an image's fill share within 0..1 and tests points, given as shares of the rectangle,
 * against that share by fill method, origin and direction.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // std::clamp would pass NaN through, so it is turned into an empty fill first.
    fillAmount_ = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f);
}

bool Image::FillContains(Vector2 point) const {
    if (type == Type::Simple || fillAmount_ >= 1)
        return true;
    if (fillAmount_ <= 0)
        return false;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == 1 ? point.x >= 1 - fillAmount_ : point.x <= fillAmount_;
        case FillMethod::Vertical:
            return fillOrigin == 1 ? point.y >= 1 - fillAmount_ : point.y <= fillAmount_;
        case FillMethod::Radial360: {
            const Vector2 d = point - Vector2(0.5f);
            if (d.x == 0 && d.y == 0)
                return true;
            // Angle of the start direction (bottom, right, top, left) counter-clockwise from +x.
            static constexpr float kStart[4] = {-90, 0, 90, 180};
            const float start = kStart[std::clamp(fillOrigin, 0, 3)];
            const float at = std::atan2(d.y, d.x) * math::kRad2Deg;
            float swept = fillClockwise ? start - at : at - start;
            // std::fmod keeps the sign of its input, so 720 is added to make it positive.
            // Clockwise from the bottom, a point straight left gives -90 - 180 = -270, then 450,
            // then 90 degrees, which a fill of 0.25 just reaches.
            swept = std::fmod(swept + 720.0f, 360.0f);
            return swept <= fillAmount_ * 360;
        }
    }
    return true;
}

void Image::SetNativeSize() {
    if (!sprite)
        return;
    if (RectTransform* rt = rectTransform())
        rt->sizeDelta = sprite->nativeSize;
}

}  // namespace engine
