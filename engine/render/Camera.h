#pragma once

#include <cstdint>

#include "engine/base/Ray.h"
#include "engine/base/Types.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags {
    Skybox,      // the render settings' sky material, or its sky colour
    SolidColor,  // backgroundColor
    Depth,       // keep the colour of cameras drawn before; clear depth only
    Nothing,
};

// A view into the scene. The renderer draws every enabled camera in depth order, each into the
// whole screen. Its aspect is the screen's; positions on the screen are pixels with the origin at
// the bottom-left, viewport positions the same scaled to 0..1. Camera space is left-handed:
// +X right, +Y up, +Z along the view, scale of the transform ignored.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    // On a screen narrower than this aspect (width / height), the view opens up and down so it
    // shows as much across as at this aspect: fieldOfView holds there and on wider screens.
    // 0: the vertical field of view holds on every screen.
    float narrowestAspect = 0;
    float nearClipPlane = 0.1f;
    float farClipPlane = 500;
    float depth = 0;  // lower depths are drawn first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    std::uint32_t cullingMask = 0xffffffffu;  // bit n draws objects on layer n

    // The first active and enabled camera on an object tagged "MainCamera", or null.
    static Camera* main(Engine& engine);

    bool Renders(int layer) const;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Tangent of half the vertical view actually drawn (fieldOfView, opened up on a screen
    // narrower than narrowestAspect).
    float tanHalfHeight() const;

    // Rays start on the near plane, like the view itself.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3(screen, 0)); }
    // x, y in viewport units or pixels; z is the distance along the view (negative behind the
    // camera, where x and y come out mirrored through the centre).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The inverses: z is the distance along the view.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // For the renderer: world to camera space (left-handed, +Z forward) and camera space to GL
    // clip space (near plane at depth -1, far plane at +1).
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera-space direction through a viewport point, with z = 1.
    Vector3 ViewDirection(Vector2 viewport) const;
};

}  // namespace engine
