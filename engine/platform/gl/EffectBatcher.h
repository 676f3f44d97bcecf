#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Camera;
class RenderWorld;
struct Frustum;

// A particle as its camera-facing quad is drawn: centre, size and colour.
struct ParticleInstance {
    Vector4 positionSize;
    Color color;
};

// A vertex of a trail ribbon.
struct TrailVertex {
    Vector3 position;
    Color color;
};

// A contact shadow patch: its centre and the two half axes on the ground.
struct ShadowInstance {
    Vector4 centerOpacity;
    Vector4 axisXSoftness;
    Vector4 axisZ;
};

// The camera's share of the effects: particles (systems back to front, so nearer clouds
// blend over farther ones), trail ribbons turned to face the camera, and contact shadows.
// The lists are reused from frame to frame.
class EffectBatcher {
public:
    // At most `maxParticles` particles, taken from the nearest systems first.
    void Collect(const RenderWorld& world, const Camera& camera, const Frustum& frustum,
                 bool shadows, int maxParticles = 1 << 20);

    const std::vector<ParticleInstance>& particles() const { return particles_; }
    const std::vector<TrailVertex>& trailVertices() const { return trailVertices_; }
    const std::vector<std::uint32_t>& trailIndices() const { return trailIndices_; }
    const std::vector<ShadowInstance>& shadows() const { return shadows_; }

private:
    void AddParticles(const RenderWorld& world, const Camera& camera, const Frustum& frustum,
                      int maxParticles);
    void AddTrails(const RenderWorld& world, const Camera& camera);
    void AddShadows(const RenderWorld& world, const Camera& camera, const Frustum& frustum);

    struct SystemOrder {
        float depth;
        int index;
    };
    std::vector<SystemOrder> systems_;
    std::vector<ParticleInstance> particles_;
    std::vector<Vector3> points_;
    std::vector<TrailVertex> trailVertices_;
    std::vector<std::uint32_t> trailIndices_;
    std::vector<ShadowInstance> shadows_;
};

}  // namespace engine
