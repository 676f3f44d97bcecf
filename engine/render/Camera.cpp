/*
 * Converts between world, viewport and pixel positions and builds the matrices for drawing. Both
 * paths share tanHalfHeight and aspect, so picking and drawing agree on the view. Screen
 * conversions go through viewport space, and sizes are read from the render world on each call, so
 * a resize needs no update here. The camera registers itself there on enable and unregisters on
 * disable.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Points closer to the eye plane than this project as if they were this far, rather than
// dividing by zero.
constexpr float kMinDepth = 1e-6f;

}  // namespace

Camera* Camera::main(Engine& engine) {
    return engine.render.mainCamera();
}

bool Camera::Renders(int layer) const {
    // The range test comes first, since shifting a 32-bit mask by a negative count or by 32 or
    // more is undefined.
    return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0;
}

int Camera::pixelWidth() const {
    return engine().render.screenWidth();
}

int Camera::pixelHeight() const {
    return engine().render.screenHeight();
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

float Camera::tanHalfHeight() const {
    const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    const float a = aspect();
    // Keeps the width fixed on narrow screens: with narrowestAspect 1.5 and aspect 0.75 the
    // tangent doubles, and tangent times aspect stays at 1.5 times the original.
    return narrowestAspect > 0 && a > 0 && a < narrowestAspect ? tanHalf * narrowestAspect / a
                                                               : tanHalf;
}

Vector3 Camera::ViewDirection(Vector2 viewport) const {
    const float tanHalf = tanHalfHeight();
    return {(viewport.x * 2 - 1) * tanHalf * aspect(), (viewport.y * 2 - 1) * tanHalf, 1};
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 dir = ViewDirection(Vector2(viewport));
    const Transform& t = transform();
    const Quaternion q = t.rotation();
    // The direction has z = 1, so scaling it by nearClipPlane lands exactly on the near plane;
    // normalizing before that would put off-centre origins short of it.
    return {t.position() + q * (dir * nearClipPlane), math::Normalized(q * dir)};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    const Vector3 c = math::Inverse(t.rotation()) * (world - t.position());
    const float tanHalf = tanHalfHeight();
    // Only the divisor is clamped; the returned z stays the real distance, so callers can still
    // tell front from behind by its sign.
    const float d = std::abs(c.z) < kMinDepth ? kMinDepth : c.z;
    return {0.5f + c.x / (d * tanHalf * aspect()) * 0.5f, 0.5f + c.y / (d * tanHalf) * 0.5f, c.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * (ViewDirection(Vector2(viewport)) * viewport.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(pixelWidth()),
            screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()),
            viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation alone, which keeps the transform's scale out of the view.
    const Matrix4 cameraToWorld =
        glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    // The arctangent turns the widened tangent back into a half angle, doubled because GLM takes
    // the full vertical angle in radians.
    return glm::perspectiveLH_NO(2 * std::atan(tanHalfHeight()), aspect(), nearClipPlane,
                                 farClipPlane);
}

void Camera::OnEnable() {
    engine().render.Register(*this);
}

void Camera::OnDisable() {
    engine().render.Unregister(*this);
}

}  // namespace engine
