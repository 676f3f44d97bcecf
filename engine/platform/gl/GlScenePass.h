#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/platform/gl/GlFunctions.h"
#include "engine/platform/gl/GlMeshCache.h"
#include "engine/platform/gl/GlProgram.h"
#include "engine/platform/gl/GlShaders.h"
#include "engine/platform/gl/SceneBatcher.h"

namespace engine {

class Camera;
class EffectBatcher;
class RenderWorld;
class SceneBatcher;
struct SceneLighting;

// The world as one camera sees it, drawn into the bound frame: opaque instances, contact
// shadows, blended instances back to front, trail ribbons, then particles. Lit by the sun, the
// ambient light with a sky-and-ground fill and the point lights that reach each instance;
// fogged as the render settings say.
class GlScenePass {
public:
    explicit GlScenePass(const GlFunctions& gl);
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;
    ~GlScenePass();

    // Returns the number of GL draw calls made.
    int Draw(const Camera& camera, const SceneLighting& lighting, const SceneBatcher& meshes,
             const EffectBatcher& effects);

    GlMeshCache& meshCache() { return meshes_; }
    // Mesh triangles the last Draw sent, every instance counted.
    int triangles() const { return triangles_; }

private:
    // Locations of the uniforms every scene program shares (-1 where one has none).
    struct Common {
        GLint viewProj, cameraPos, cameraForward, fog, fogColor;
    };
    struct View {
        Matrix4 viewProj;
        Vector3 eye;
        Vector3 forward;
    };

    Common Locate(const GlProgram& program) const;
    void SetCommon(const Common& u, const View& view, const SceneLighting& l) const;
    int DrawMeshes(const SceneBatcher& meshes, bool blended, const SceneLighting& lighting,
                   const View& view);
    int DrawShadows(const EffectBatcher& effects, const SceneLighting& lighting, const View& view);
    int DrawTrails(const EffectBatcher& effects, const SceneLighting& lighting, const View& view);
    int DrawParticles(const EffectBatcher& effects, const Camera& camera,
                      const SceneLighting& lighting, const View& view);
    void SetCulling(bool cull, bool mirrored);

    // A mesh program built for a number of point lights, highlight or not and a fog mode;
    // made the first time a batch needs it.
    struct MeshProgram {
        MeshProgram(const GlFunctions& gl, const glsl::MeshShading& shading);
        GlProgram program;
        Common common{};
        GLint lightDir, lightColor, ambient, sky, pointX, pointY, pointZ, pointReach, pointColor;
        int points;
        long long pass = -1;  // the DrawMeshes call its view uniforms were last set in
        int pointMask = -1;   // the lights its point uniforms hold
    };
    // Lights 0, 2, 4; highlight; fog mode; per pixel or per vertex; culled or double-sided.
    static constexpr int kMeshVariants = 3 * 2 * 4 * 2 * 2;

    MeshProgram& MeshVariant(const MeshBatch& batch, int fogMode);
    void SetPoints(MeshProgram& p, int pointMask, const SceneLighting& l) const;

    const GlFunctions& gl_;
    std::array<std::unique_ptr<MeshProgram>, kMeshVariants> meshPrograms_;
    long long meshPass_ = 0;
    int triangles_ = 0;
    GlProgram shadowProgram_;
    GlProgram particleProgram_;
    GlProgram trailProgram_;
    Common shadowCommon_, particleCommon_, trailCommon_;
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
