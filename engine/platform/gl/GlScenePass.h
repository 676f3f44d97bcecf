#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/gl/EffectBatcher.h"
#include "engine/platform/gl/GlFunctions.h"
#include "engine/platform/gl/GlMeshCache.h"
#include "engine/platform/gl/GlProgram.h"
#include "engine/platform/gl/GlShaders.h"
#include "engine/platform/gl/SceneBatcher.h"
#include "engine/render/MeshLook.h"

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

    // What Prepare makes besides the mesh looks.
    enum class Effect { Shadows, Trails, Particles };
    // Makes the program of a look (or of an effect) and its draw state by drawing a speck with
    // them at the middle of the viewport into the bound frame, which the caller clears after: a
    // software rasterizer compiles both on their first use, in whichever frame that is.
    void Prepare(const MeshLook& look);
    void Prepare(Effect effect);
    // Programs compiled so far, the ones made at construction and on first use together.
    int programsMade() const { return programsMade_; }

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
    int DrawMeshes(const std::vector<MeshBatch>& batches, bool blended,
                   const SceneLighting& lighting, const View& view);
    int DrawShadows(const std::vector<ShadowInstance>& shadows, const SceneLighting& lighting,
                    const View& view);
    int DrawTrails(const std::vector<TrailVertex>& vertices,
                   const std::vector<std::uint32_t>& indices, const SceneLighting& lighting,
                   const View& view);
    int DrawParticles(const std::vector<ParticleInstance>& particles, Vector3 right, Vector3 up,
                      const SceneLighting& lighting, const View& view);
    // The state Draw begins and ends with, and each of its phases'.
    void BeginDraw();
    void BeginOpaque();
    void BeginBlended();
    void EndDraw();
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
    int programsMade_ = 0;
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

    // What Prepare draws with (made on its first call).
    std::shared_ptr<const Mesh> speck_;
    std::vector<MeshInstance> speckInstance_;
    std::vector<MeshBatch> speckBatch_;
};

}  // namespace engine
