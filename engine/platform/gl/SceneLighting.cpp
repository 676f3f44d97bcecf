/*
 * Gathers the lights and fog for one camera into a plain value, then tells which of those lights
 * reach a given box. Gather copies the world's settings first, takes one directional light, and
 * ends with the point lights, culled by the camera's frustum and kept in order of distance.
 * PointMask numbers its bits by that order, so a mask means something only beside the
 * SceneLighting that made it.
 */
#include "engine/platform/gl/SceneLighting.h"

#include <algorithm>
#include <utility>

#include "engine/platform/gl/SceneBatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

Vector3 Rgb(Color c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

}  // namespace

SceneLighting SceneLighting::Gather(const RenderWorld& world, const Camera& camera,
                                    int pointLights) {
    SceneLighting l;
    const RenderSettings& s = world.settings;
    l.ambient = Rgb(s.ambientLight);
    l.sky = Rgb(s.skyColor);
    if (s.fog) {
        // Every fog mode but Linear and Exponential becomes 3. With fog off the default 0 stays in
        // place.
        const float mode = s.fogMode == FogMode::Linear        ? 1.0f
                           : s.fogMode == FogMode::Exponential ? 2.0f
                                                               : 3.0f;
        l.fog = {mode, s.fogDensity, s.fogStartDistance, s.fogEndDistance};
        l.fogColor = Rgb(s.fogColor);
    }
    // The first lit directional light in the world's order wins. Without one the colour stays
    // black, so the default direction adds no light.
    for (const Light* light : world.lights()) {
        if (light->type == LightType::Directional && light->intensity > 0) {
            l.direction = glm::normalize(light->direction());
            l.color = Rgb(light->color, light->intensity);
            break;
        }
    }

    const int most = std::clamp(pointLights, 0, kMaxPointLights);
    if (most == 0)
        return l;
    const Frustum frustum = Frustum::FromViewProjection(camera.viewProjectionMatrix());
    const Vector3 eye = camera.transform().position();
    std::array<std::pair<float, const Light*>, kMaxPointLights> nearest{};
    int count = 0;
    for (const Light* light : world.lights()) {
        if (light->type != LightType::Point || light->intensity <= 0 || light->range <= 0)
            continue;
        const Vector3 at = light->transform().position();
        if (!frustum.IntersectsSphere(at, light->range))
            continue;
        const float d = glm::distance(at, eye);
        // Insertion into the short list, nearest first; the farthest falls off the end.
        int slot = count < most ? count++ : most;
        // With most = 2 and distances 3 and 8 held, a light at 5 starts at slot 2, drops the 8 and
        // lands in slot 1, leaving 3 and 5. A light at 9 stays at slot 2 and is not stored.
        while (slot > 0 && nearest[static_cast<std::size_t>(slot - 1)].first > d) {
            if (slot < most)
                nearest[static_cast<std::size_t>(slot)] =
                    nearest[static_cast<std::size_t>(slot - 1)];
            --slot;
        }
        if (slot < most)
            nearest[static_cast<std::size_t>(slot)] = {d, light};
    }
    l.pointCount = count;
    for (int i = 0; i < count; ++i) {
        const Light& light = *nearest[static_cast<std::size_t>(i)].second;
        const auto k = static_cast<std::size_t>(i);
        // The division is sound because lights with a range of 0 or less were skipped above.
        l.pointPositions[k] =
            Vector4(light.transform().position(), 1 / (light.range * light.range));
        l.pointColors[k] = Rgb(light.color, light.intensity);
        l.pointRanges[k] = light.range;
    }
    return l;
}

int SceneLighting::PointMask(Vector3 min, Vector3 max) const {
    int mask = 0;
    for (int i = 0; i < pointCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const Vector3 at(pointPositions[k]);
        // A light inside the box is its own closest point, so its distance is 0. The test is
        // strict: a box exactly at the light's range is not reached.
        const Vector3 closest = glm::clamp(at, min, max);
        const Vector3 d = at - closest;
        if (glm::dot(d, d) < pointRanges[k] * pointRanges[k])
            mask |= 1 << i;
    }
    return mask;
}

}  // namespace engine
