/*
 * Turns the player's intentions into touches on the script, each planned for the coming frame, and
 * works out where on the screen to aim. position_ and down_ change as soon as an action is
 * planned, so they run ahead of what the game has seen. Moves and releases start from that planned
 * position, which lets callers steer frame by frame without reading the touches back.
 */
#include "tools/autoplay/Finger.h"

#include "engine/base/Math.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace tools {

using engine::Vector2;
using engine::Vector3;

// Both are kept by reference, so the engine and the script must outlive the finger.
Finger::Finger(engine::Engine& engine, engine::ScriptedTouches& script)
    : engine_(engine), script_(script) {}

int Finger::NextFrame() const {
    return static_cast<int>(engine_.time.frameCount() + 1);
}

// Clearing only a finished script keeps touches that are planned but not yet fed.
void Finger::Recycle() {
    if (script_.Done())
        script_.Clear();
}

void Finger::Press(Vector2 position) {
    Recycle();
    position_ = position;
    down_ = true;
    script_.Press(NextFrame(), position);
}

void Finger::MoveTo(Vector2 position) {
    Recycle();
    position_ = position;
    script_.MoveTo(NextFrame(), position);
}

// From (0, 0) to (30, 40) with 10 pixels, the length is 50 and the move goes to (6, 8). A finger
// already at the target plans nothing and gets true, which also keeps a zero length out of the
// division.
bool Finger::MoveToward(Vector2 target, float pixels) {
    const Vector2 step = target - position_;
    const float length = glm::length(step);
    if (length <= pixels) {
        if (length > 0)
            MoveTo(target);
        return true;
    }
    MoveTo(position_ + step * (pixels / length));
    return false;
}

void Finger::Release() {
    Recycle();
    down_ = false;
    script_.Release(NextFrame(), position_);
}

void Finger::Lift() {
    if (down_)
        Release();
}

void Finger::PressOrSlide(Vector2 target, float speed) {
    if (!down_)
        Press(target);
    else
        MoveToward(target, Pixels(speed));
}

// On a screen 1080 pixels high, 0.8 over a frame of 1/60 s gives 14.4 pixels.
float Finger::Pixels(float speed) const {
    return speed * screenSize().y * engine_.time.deltaTime();
}

Vector2 Finger::screenSize() const {
    return {static_cast<float>(engine_.render.screenWidth()),
            static_cast<float>(engine_.render.screenHeight())};
}

bool Finger::OnScreen(Vector2 point) const {
    const Vector2 size = screenSize();
    return point.x >= 0 && point.y >= 0 && point.x <= size.x && point.y <= size.y;
}

std::optional<Vector2> Finger::ToScreen(Vector3 world) const {
    const engine::Camera* camera = engine::Camera::main(engine_);
    if (!camera)
        return std::nullopt;
    const Vector3 p = camera->WorldToScreenPoint(world);
    if (p.z <= 0)
        return std::nullopt;
    return Vector2(p.x, p.y);
}

std::optional<Vector2> Finger::ToolFingerFor(Vector3 world) const {
    const engine::Camera* camera = engine::Camera::main(engine_);
    const std::optional<Vector2> aim = ToScreen(world);
    if (!camera || !aim)
        return std::nullopt;
    return *aim - Vector2(0, static_cast<float>(camera->pixelHeight()) / 8);
}

std::optional<Vector2> Finger::TapPointOf(engine::Selectable& button) const {
    if (!button.gameObject().activeInHierarchy() || !button.enabled() || !button.IsInteractable())
        return std::nullopt;
    const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
    if (!rect)
        return std::nullopt;
    // Opposite corners average to the centre: (100, 200) and (300, 260) give (200, 230).
    const auto corners = rect->GetWorldCorners();
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    if (!OnScreen(centre))
        return std::nullopt;
    // The hit must be this very control; anything else on top of its centre makes the answer
    // empty.
    if (engine_.ui.Raycast(centre).control != &button)
        return std::nullopt;
    return centre;
}

}  // namespace tools
