/*
 * Turns one camera's view of the world's particles, trails and contact shadows into flat lists
 * that the getters hand out for drawing. Collect runs the three passes in turn, each filling its
 * own lists, so results hold until the next call overwrites them. Every pass drops objects on
 * layers the camera doesn't render; particles and shadows are also tested against the frustum,
 * trails are not. Nothing here calls GL.
 */
#include "engine/platform/gl/EffectBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/gl/SceneBatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

void EffectBatcher::Collect(const RenderWorld& world, const Camera& camera, const Frustum& frustum,
                            bool shadows, int maxParticles) {
    AddParticles(world, camera, frustum, maxParticles);
    AddTrails(world, camera);
    // Cleared here and not in AddShadows, so that switching shadows off also empties the list left
    // by the previous frame.
    shadows_.clear();
    if (shadows)
        AddShadows(world, camera, frustum);
}

void EffectBatcher::AddParticles(const RenderWorld& world, const Camera& camera,
                                 const Frustum& frustum, int maxParticles) {
    // Clearing keeps the vectors' capacity, so a steady scene soon stops allocating.
    particles_.clear();
    systems_.clear();
    const Vector3 eye = camera.transform().position();
    const Vector3 forward = camera.transform().forward();
    const auto& list = world.particleSystems();
    long long alive = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ParticleSystem& ps = *list[i];
        if (ps.particleCount() == 0 || !camera.Renders(ps.gameObject().layer()))
            continue;
        // Counts every live particle of the accepted systems, before the size, alpha and frustum
        // tests below, so the thinning doesn't change as the camera turns.
        alive += ps.particleCount();
        // Depth is the distance along the view direction, not the straight distance to the eye; a
        // system behind the camera gets a negative one and sorts last.
        systems_.push_back(
            {glm::dot(ps.transform().position() - eye, forward), static_cast<int>(i)});
    }
    // Ties keep the order of arrival; std::sort needs no scratch memory, unlike a stable sort.
    std::sort(systems_.begin(), systems_.end(), [](const SystemOrder& a, const SystemOrder& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
    // Over the budget every cloud is thinned alike, so none vanishes whole.
    const long long budget = std::max(maxParticles, 0);
    // Rounds up: 2500 alive with a budget of 1000 gives (2500 + 999) / 1000 = 3, so one particle
    // in three is kept. A budget of zero gives stride 0, which must return before the modulo
    // below.
    const long long stride = alive <= budget ? 1 : budget == 0 ? 0 : (alive + budget - 1) / budget;
    if (stride == 0)
        return;
    for (const SystemOrder& order : systems_) {
        const ParticleSystem& ps = *list[static_cast<std::size_t>(order.index)];
        // Restarts for each system, so its first particle is always a candidate, however high the
        // stride.
        long long n = 0;
        for (const Particle& p : ps.particles()) {
            if (n++ % stride != 0)
                continue;
            const float size = ps.SizeOf(p);
            const Color color = ps.ColorOf(p);
            if (size <= 0 || color.a <= 0 || !frustum.IntersectsSphere(p.position, size))
                continue;
            particles_.push_back({Vector4(p.position, size), color});
        }
    }
}

void EffectBatcher::AddTrails(const RenderWorld& world, const Camera& camera) {
    trailVertices_.clear();
    trailIndices_.clear();
    const Vector3 eye = camera.transform().position();
    for (const TrailRenderer* trail : world.trails()) {
        if (!camera.Renders(trail->gameObject().layer()))
            continue;
        // Oldest to newest, then the object itself, so the ribbon reaches what leaves it.
        points_.clear();
        for (int i = 0; i < trail->positionCount(); ++i)
            points_.push_back(trail->GetPosition(i));
        // A head closer than 1e-4 to the newest point is left out, as it would add a segment with
        // no direction. A trail with no points gets no head either and is skipped below.
        const Vector3 head = trail->transform().position();
        if (!points_.empty() && glm::distance(points_.back(), head) > 1e-4f)
            points_.push_back(head);
        const int n = static_cast<int>(points_.size());
        if (n < 2)
            continue;
        // Indices count from the start of the shared vertex list, so each ribbon's must be shifted
        // by the vertices already there.
        const auto base = static_cast<std::uint32_t>(trailVertices_.size());
        for (int i = 0; i < n; ++i) {
            const Vector3 p = points_[static_cast<std::size_t>(i)];
            const Vector3 prev = points_[static_cast<std::size_t>(std::max(i - 1, 0))];
            // Clamped at both ends: inner points take their direction from both neighbours, end
            // points from their single segment.
            const Vector3 next = points_[static_cast<std::size_t>(std::min(i + 1, n - 1))];
            // Across the ribbon: square to its run and to the line of sight.
            Vector3 side = glm::cross(next - prev, eye - p);
            const float length = glm::length(side);
            // The cross product vanishes when the ribbon runs straight at the eye; world up then
            // stands in, avoiding a division by zero.
            side = length > 1e-6f ? side / length : Vector3(0, 1, 0);
            // Runs from 1 at the oldest point to 0 at the newest: with n = 5, i = 0 gives 1 and i
            // = 4 gives 0. The n < 2 test above keeps the divisor from being zero.
            const float t = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
            const float half = 0.5f * trail->WidthAt(t);
            const Color color = trail->ColorAt(t);
            trailVertices_.push_back({p - side * half, color});
            trailVertices_.push_back({p + side * half, color});
        }
        for (int i = 0; i + 1 < n; ++i) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(2 * i);
            // Two triangles of equal winding per segment. For three points and base 0 that is 0 1
            // 2, 2 1 3, then 2 3 4, 4 3 5.
            trailIndices_.insert(trailIndices_.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
        }
    }
}

void EffectBatcher::AddShadows(const RenderWorld& world, const Camera& camera,
                               const Frustum& frustum) {
    for (const ContactShadow* s : world.contactShadows()) {
        if (s->opacity <= 0 || !camera.Renders(s->gameObject().layer()))
            continue;
        const Transform& t = s->transform();
        Vector3 forward = t.forward();
        // Only the heading matters: the patch stays level however the object pitches or rolls.
        forward.y = 0;
        const float length = glm::length(forward);
        // Pointing straight up or down: the heading is lost, so take the object's right instead.
        forward = length > 1e-4f ? forward / length : Vector3(0, 0, 1);
        // The heading turned a quarter about the vertical: forward (0, 0, 1) gives right (1, 0,
        // 0). It has unit length because forward does.
        const Vector3 right(forward.z, 0, -forward.x);
        const Vector3 center =
            t.position() + right * s->offset.x + forward * s->offset.z + Vector3(0, s->offset.y, 0);
        const Vector3 axisX = right * (0.5f * s->size.x);
        const Vector3 axisZ = forward * (0.5f * s->size.y);
        // Half the longer side times just over the square root of 2 reaches the corners even of a
        // square patch, so none is culled while a corner is in view.
        const float radius = 0.5f * std::max(s->size.x, s->size.y) * 1.4143f;
        if (!frustum.IntersectsSphere(center, radius))
            continue;
        shadows_.push_back({Vector4(center, std::clamp(s->opacity, 0.0f, 1.0f)),
                            Vector4(axisX, std::clamp(s->softness, 0.0f, 1.0f)),
                            Vector4(axisZ, 0)});
    }
}

}  // namespace engine
