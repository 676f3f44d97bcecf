/*
 * Maps SDL mouse and finger events to calls on Input, first converting each position to play-area
 * pixels. Both converters use the sizes SetSizes stores, so it has to run again whenever the
 * window or its pixel density changes. A press inside the play area claims owner_; only the
 * claimant's release or Cancel frees it, and presses made meanwhile are swallowed.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <algorithm>

#include <SDL2/SDL_touch.h>

#include "engine/input/Input.h"

namespace engine {

void SdlInput::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight,
                        PlayArea area) {
    // FromWindow divides by the window size, so a zero here would turn positions into infinities
    // or NaN.
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    pixelWidth_ = std::max(pixelWidth, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
    area_ = area.width > 0 && area.height > 0 ? area : PlayArea{0, 0, pixelWidth_, pixelHeight_};
}

// Expects a point already relative to the area's corner, hence the comparison with 0 rather than
// area_.x; both edges count as inside.
bool SdlInput::InPlayArea(Vector2 at) const {
    return at.x >= 0 && at.y >= 0 && at.x <= static_cast<float>(area_.width) &&
           at.y <= static_cast<float>(area_.height);
}

Vector2 SdlInput::FromWindow(float x, float y) const {
    return FromNormalised(x / static_cast<float>(windowWidth_),
                          y / static_cast<float>(windowHeight_));
}

Vector2 SdlInput::FromNormalised(float x, float y) const {
    // With 1080x1920 pixels and an area at (0, 240), a touch at (0.5, 0.25) gives x = 540 and y =
    // 0.75 * 1920 - 240 = 1200.
    return {x * static_cast<float>(pixelWidth_) - static_cast<float>(area_.x),
            (1.0f - y) * static_cast<float>(pixelHeight_) - static_cast<float>(area_.y)};
}

bool SdlInput::Translate(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT)
                return true;
            const Vector2 at = FromWindow(static_cast<float>(b.x), static_cast<float>(b.y));
            if (event.type == SDL_MOUSEBUTTONDOWN && owner_ == Owner::None && InPlayArea(at)) {
                owner_ = Owner::Mouse;
                input.PointerDown(at);
            } else if (event.type == SDL_MOUSEBUTTONUP && owner_ == Owner::Mouse) {
                // The release is not tested against the play area: a drag that ends outside must
                // still end the touch, so its position can be negative or past the far edge.
                owner_ = Owner::None;
                input.PointerUp(at);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            // Hovering moves the mouse position; a finger's touch is not the mouse's to move.
            if (m.which != SDL_TOUCH_MOUSEID && owner_ != Owner::Finger)
                input.PointerMove(FromWindow(static_cast<float>(m.x), static_cast<float>(m.y)));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID)
                return true;
            const Vector2 at = FromNormalised(f.x, f.y);
            if (event.type == SDL_FINGERDOWN) {
                if (owner_ == Owner::None && InPlayArea(at)) {
                    owner_ = Owner::Finger;
                    touchId_ = f.touchId;
                    fingerId_ = f.fingerId;
                    input.PointerDown(at);
                }
                return true;
            }
            // Later fingers stop here, as does the rest of a cancelled touch, since Cancel leaves
            // no owner.
            if (owner_ != Owner::Finger || f.touchId != touchId_ || f.fingerId != fingerId_)
                return true;
            if (event.type == SDL_FINGERMOTION) {
                input.PointerMove(at);
            } else {
                owner_ = Owner::None;
                input.PointerUp(at);
            }
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::Cancel(Input& input) {
    // Losing focus and being minimised may both call this; the second call finds no owner and
    // sends nothing.
    if (owner_ == Owner::None)
        return;
    owner_ = Owner::None;
    input.PointerCancel();
}

}  // namespace engine
