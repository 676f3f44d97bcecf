#pragma once

#include <array>
#include <memory>

#include "engine/base/Types.h"
#include "engine/platform/gl/GlFunctions.h"
#include "engine/platform/gl/GlMeshCache.h"
#include "engine/platform/gl/GlProgram.h"

namespace engine {

class Camera;
class EffectBatcher;
class RenderWorld;
class SceneBatcher;

// The world as one camera sees it, drawn into the bound frame: opaque instances, contact
// shadows, blended instances back to front, trail ribbons, then particles. Lit by the first
// directional light, the ambient light with a sky-and-ground fill and up to `pointLights` point
// lights near the camera; fogged as the render settings say.
class GlScenePass {
public:
    explicit GlScenePass(const GlFunctions& gl);
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;
    ~GlScenePass();

    // Returns the number of GL draw calls made.
    int Draw(const RenderWorld& world, const Camera& camera, const SceneBatcher& meshes,
             const EffectBatcher& effects, int pointLights);

    GlMeshCache& meshCache() { return meshes_; }

private:
    struct Lighting {
        Vector3 direction{0, -1, 0};
        Vector3 color{0, 0, 0};
        Vector3 ambient{0, 0, 0};
        Vector3 sky{0, 0, 0};
        int pointCount = 0;
        std::array<Vector4, 4> pointPositions{};
        std::array<Vector3, 4> pointColors{};
        Vector4 fog{0, 0, 0, 0};
        Vector3 fogColor{0, 0, 0};
    };
    // Locations of the uniforms every scene program shares (-1 where one has none).
    struct Common {
        GLint viewProj, cameraPos, fog, fogColor;
    };

    Lighting Light(const RenderWorld& world, const Camera& camera, int pointLights) const;
    Common Locate(const GlProgram& program) const;
    void SetCommon(const Common& u, const Matrix4& viewProj, Vector3 eye, const Lighting& l,
                   bool blackFog) const;
    int DrawMeshes(const SceneBatcher& meshes, bool blended, const Lighting& lighting,
                   const Matrix4& viewProj, Vector3 eye);
    int DrawShadows(const EffectBatcher& effects, const Lighting& lighting, const Matrix4& viewProj,
                    Vector3 eye);
    int DrawTrails(const EffectBatcher& effects, const Lighting& lighting, const Matrix4& viewProj,
                   Vector3 eye);
    int DrawParticles(const EffectBatcher& effects, const Camera& camera, const Lighting& lighting,
                      const Matrix4& viewProj, Vector3 eye);
    void SetCulling(bool cull, bool mirrored);

    const GlFunctions& gl_;
    GlProgram meshProgram_;
    GlProgram shadowProgram_;
    GlProgram particleProgram_;
    GlProgram trailProgram_;
    Common meshCommon_, shadowCommon_, particleCommon_, trailCommon_;
    struct {
        GLint lightDir, lightColor, ambient, sky, pointCount, pointPos, pointColor;
    } mesh_{};
    GLint cameraRight_ = -1, cameraUp_ = -1;

    GlMeshCache meshes_;
    GLuint instanceBuffer_ = 0;
    GLuint cornerBuffer_ = 0;  // a unit quad, -1..1, as a triangle strip
    GLuint shadowArray_ = 0, shadowBuffer_ = 0;
    GLuint particleArray_ = 0, particleBuffer_ = 0;
    GLuint trailArray_ = 0, trailBuffer_ = 0, trailIndexBuffer_ = 0;
    int cullState_ = -1;  // what the last SetCulling left: -1 unknown
};

}  // namespace engine
