/*
 * Draws one camera's view of the world from batches and instance lists prepared elsewhere, and can
 * run the same drawing code ahead of time on a speck. Draw sets the depth and blend state, uploads
 * the mesh instances once, then hands each kind of geometry to its own helper; these return their
 * draw calls, which it adds up. Mesh shader variants are made when a batch first needs one and
 * kept by key, while the effect programs are made with the pass. The helpers rely on state set
 * before them, so the Begin and End calls and their order matter. Culling state and per-program
 * uniforms are remembered to skip repeated GL calls.
 */
#include "engine/platform/gl/GlScenePass.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/gl/EffectBatcher.h"
#include "engine/platform/gl/GlShaders.h"
#include "engine/platform/gl/SceneBatcher.h"
#include "engine/platform/gl/SceneLighting.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// The vec4s in one MeshInstance: three model rows, colour, emission and params. The attribute loop
// in DrawMeshes walks them as consecutive Vector4s, so a changed layout has to change this too.
constexpr int kMeshInstanceInputs = 6;

// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// A vertex array drawing the unit quad once per instance, `inputs` vec4s from `buffer` each.
GLuint QuadArray(const GlFunctions& gl, GLuint corners, GLuint buffer, int inputs) {
    GLuint array = 0;
    gl.GenVertexArrays(1, &array);
    gl.BindVertexArray(array);
    gl.BindBuffer(GL_ARRAY_BUFFER, corners);
    gl.EnableVertexAttribArray(glsl::kPosition);
    gl.VertexAttribPointer(glsl::kPosition, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    // The vec4s are taken as tightly packed, so the instance struct behind `buffer` has to be
    // exactly `inputs` of them, without padding.
    const auto stride = static_cast<GLsizei>(inputs * sizeof(Vector4));
    for (int i = 0; i < inputs; ++i) {
        const auto input = static_cast<GLuint>(glsl::kInstance0 + i);
        gl.EnableVertexAttribArray(input);
        gl.VertexAttribPointer(input, 4, GL_FLOAT, GL_FALSE, stride,
                               Offset(static_cast<std::size_t>(i) * sizeof(Vector4)));
        // Steps once per instance; the corner attribute keeps divisor 0 and steps per vertex.
        gl.VertexAttribDivisor(input, 1);
    }
    gl.BindVertexArray(0);
    return array;
}

// Replaces the buffer's whole store, so a draw still queued keeps its old data. The buffer stays
// bound to `target`; for GL_ELEMENT_ARRAY_BUFFER that binding belongs to the bound vertex array.
template <class T>
void Upload(const GlFunctions& gl, GLenum target, GLuint buffer, const std::vector<T>& data) {
    gl.BindBuffer(target, buffer);
    gl.BufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                  GL_STREAM_DRAW);
}

}  // namespace

// A uniform this variant does not use is located as -1, which the glUniform calls silently ignore,
// so the drawing code can set them without asking.
GlScenePass::MeshProgram::MeshProgram(const GlFunctions& gl, const glsl::MeshShading& shading)
    : program(gl, "mesh", glsl::MeshVertex(shading), glsl::MeshFragment(shading)),
      points(shading.points) {
    lightDir = program.Uniform("u_lightDir");
    lightColor = program.Uniform("u_lightColor");
    ambient = program.Uniform("u_ambient");
    sky = program.Uniform("u_skyColor");
    pointX = program.Uniform("u_pointX");
    pointY = program.Uniform("u_pointY");
    pointZ = program.Uniform("u_pointZ");
    pointReach = program.Uniform("u_pointReach");
    pointColor = program.Uniform("u_pointColor");
}

GlScenePass::GlScenePass(const GlFunctions& gl)
    : gl_(gl),
      shadowProgram_(gl, "contact shadow", glsl::ShadowVertex(), glsl::ShadowFragment()),
      particleProgram_(gl, "particle", glsl::ParticleVertex(), glsl::ParticleFragment()),
      trailProgram_(gl, "trail", glsl::TrailVertex(), glsl::TrailFragment()),
      meshes_(gl, kMeshInstanceInputs) {
    // The three effect programs above; MeshVariant adds one for each mesh program it makes.
    programsMade_ = 3;
    shadowCommon_ = Locate(shadowProgram_);
    particleCommon_ = Locate(particleProgram_);
    trailCommon_ = Locate(trailProgram_);
    cameraRight_ = particleProgram_.Uniform("u_cameraRight");
    cameraUp_ = particleProgram_.Uniform("u_cameraUp");

    gl_.GenBuffers(1, &instanceBuffer_);
    gl_.GenBuffers(1, &cornerBuffer_);
    // In triangle strip order: bottom left, bottom right, top left, top right, giving two
    // triangles from four vertices.
    static constexpr float kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    gl_.BindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
    gl_.GenBuffers(1, &shadowBuffer_);
    gl_.GenBuffers(1, &particleBuffer_);
    // The last argument is the number of vec4s in a ShadowInstance, and below in a
    // ParticleInstance (one vector and one colour).
    shadowArray_ = QuadArray(gl_, cornerBuffer_, shadowBuffer_, 3);
    particleArray_ = QuadArray(gl_, cornerBuffer_, particleBuffer_, 2);

    gl_.GenBuffers(1, &trailBuffer_);
    gl_.GenBuffers(1, &trailIndexBuffer_);
    gl_.GenVertexArrays(1, &trailArray_);
    gl_.BindVertexArray(trailArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, trailBuffer_);
    // Unlike the array buffer binding, this one is stored in the vertex array, so it has to come
    // after trailArray_ is bound.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, trailIndexBuffer_);
    gl_.EnableVertexAttribArray(glsl::kPosition);
    gl_.VertexAttribPointer(glsl::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                            Offset(offsetof(TrailVertex, position)));
    gl_.EnableVertexAttribArray(glsl::kNormal);
    // The colour travels in the normal's attribute slot, as four floats.
    gl_.VertexAttribPointer(glsl::kNormal, 4, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                            Offset(offsetof(TrailVertex, color)));
    gl_.BindVertexArray(0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
}

GlScenePass::~GlScenePass() {
    const GLuint arrays[] = {shadowArray_, particleArray_, trailArray_};
    gl_.DeleteVertexArrays(3, arrays);
    const GLuint buffers[] = {instanceBuffer_, cornerBuffer_, shadowBuffer_,
                              particleBuffer_, trailBuffer_,  trailIndexBuffer_};
    gl_.DeleteBuffers(6, buffers);
}

// The result is filled by position, so this order has to match the order of Common's fields.
GlScenePass::Common GlScenePass::Locate(const GlProgram& program) const {
    return {program.Uniform("u_viewProj"), program.Uniform("u_cameraPos"),
            program.Uniform("u_cameraForward"), program.Uniform("u_fog"),
            program.Uniform("u_fogColor")};
}

// The program `u` was located in has to be in use, since glUniform calls write to the current
// program.
void GlScenePass::SetCommon(const Common& u, const View& view, const SceneLighting& l) const {
    gl_.UniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    gl_.Uniform3f(u.cameraPos, view.eye.x, view.eye.y, view.eye.z);
    gl_.Uniform3f(u.cameraForward, view.forward.x, view.forward.y, view.forward.z);
    gl_.Uniform4f(u.fog, l.fog.x, l.fog.y, l.fog.z, l.fog.w);
    gl_.Uniform3f(u.fogColor, l.fogColor.x, l.fogColor.y, l.fogColor.z);
}

// Tracks three states: 0 culling off, 1 front faces clockwise, 2 front faces counter-clockwise.
// Calls that change nothing stop at the comparison, and `mirrored` does not matter while culling
// is off.
void GlScenePass::SetCulling(bool cull, bool mirrored) {
    const int state = cull ? (mirrored ? 2 : 1) : 0;
    if (state == cullState_)
        return;
    cullState_ = state;
    if (!cull) {
        gl_.Disable(GL_CULL_FACE);
        return;
    }
    gl_.Enable(GL_CULL_FACE);
    // Meshes wind their front faces clockwise; a mirroring transform turns them round.
    gl_.FrontFace(mirrored ? GL_CCW : GL_CW);
}

// Culling is changed outside this class between draws, so the remembered state is set to -1, which
// matches none of the three, and the next SetCulling reaches GL.
void GlScenePass::BeginDraw() {
    cullState_ = -1;
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.CullFace(GL_BACK);
}

void GlScenePass::BeginOpaque() {
    gl_.Disable(GL_BLEND);
    gl_.DepthMask(GL_TRUE);
}

// Blended surfaces are still hidden by nearer opaque ones but write no depth, so they do not hide
// each other. Alpha has its own factors: source 0.5 over a destination of 1 gives 0.5 + 1 × 0.5 =
// 1, so an opaque frame stays opaque.
void GlScenePass::BeginBlended() {
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.DepthMask(GL_FALSE);
}

// Depth writes come back on because glClear obeys the depth mask. Depth testing and culling are
// left as they are for the caller to turn off.
void GlScenePass::EndDraw() {
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    gl_.BindVertexArray(0);
}

// Opaque meshes go first to fill the depth buffer that the blended passes test against. Shadows
// come before the blended meshes, so those are laid over the patches. Returns the number of draw
// calls and leaves the triangle count in triangles_.
int GlScenePass::Draw(const Camera& camera, const SceneLighting& lighting,
                      const SceneBatcher& meshes, const EffectBatcher& effects) {
    const View view{camera.viewProjectionMatrix(), camera.transform().position(),
                    camera.transform().forward()};
    triangles_ = 0;
    BeginDraw();
    int calls = 0;

    BeginOpaque();
    // One upload serves both DrawMeshes calls below, as opaque and blended batches index the same
    // instance list.
    if (!meshes.instances().empty())
        Upload(gl_, GL_ARRAY_BUFFER, instanceBuffer_, meshes.instances());
    calls += DrawMeshes(meshes.opaque(), false, lighting, view);

    BeginBlended();
    calls += DrawShadows(effects.shadows(), lighting, view);
    calls += DrawMeshes(meshes.blended(), true, lighting, view);
    // The last blended batch may have been additive, which would leave GL_ONE as the destination
    // factor for the trails.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // DrawTrails and DrawParticles set no culling of their own.
    SetCulling(false, false);
    calls += DrawTrails(effects.trailVertices(), effects.trailIndices(), lighting, view);
    calls += DrawParticles(effects.particles(), camera.transform().right(), camera.transform().up(),
                           lighting, view);

    EndDraw();
    return calls;
}

namespace {
// The speck's size in the viewport's -1..1: a pixel or two.
constexpr float kSpeck = 0.004f;
}  // namespace

// Draws one tiny triangle through DrawMeshes, so that the variant this look needs is compiled and
// run with matching blend and cull state. The caller binds the framebuffer and viewport, and has
// to cover or clear the speck afterwards.
void GlScenePass::Prepare(const MeshLook& look) {
    // Made once and kept: the batch below points at speck_ itself, and later looks can use the
    // same mesh again.
    if (!speck_) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "speck";
        // Clockwise seen from the eye, at the middle of the view.
        mesh->positions = {{0, 0, 0.5f}, {0, kSpeck, 0.5f}, {kSpeck, 0, 0.5f}};
        mesh->normals.assign(3, Vector3(0, 0, -1));
        mesh->uvs.assign(3, Vector2(0));
        mesh->indices = {0, 1, 2};
        mesh->MarkModified();
        speck_ = std::move(mesh);
    }
    SceneLighting l;
    l.color = Vector3(1);
    // Keeps the loop within the fixed arrays of SceneLighting, whatever count the look asks for.
    l.pointCount = std::clamp(look.pointLights, 0, SceneLighting::kMaxPointLights);
    for (int i = 0; i < l.pointCount; ++i) {
        l.pointPositions[static_cast<std::size_t>(i)] = Vector4(0, 0, 0, 1);
        l.pointColors[static_cast<std::size_t>(i)] = Vector3(1);
    }
    if (look.fog) {
        // The numbers SceneLighting gives the fog modes.
        const float mode = look.fogMode == FogMode::Linear        ? 1.0f
                           : look.fogMode == FogMode::Exponential ? 2.0f
                                                                  : 3.0f;
        l.fog = Vector4(mode, 0.01f, 0, 100);
    }
    MeshBatch batch;
    batch.mesh = &speck_;
    batch.count = 1;
    batch.mode = look.mode;
    batch.doubleSided = look.doubleSided;
    // One bit for each light: 3 lights give (1 << 3) - 1 = 7, binary 111. MeshVariant counts these
    // bits to choose the program.
    batch.pointMask = (1 << l.pointCount) - 1;
    batch.specular = look.specular;
    batch.vertexLit = look.vertexLit;
    speckBatch_.assign(1, batch);
    MeshInstance one{};
    one.modelRows = {Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0)};
    one.color = Color{1, 1, 1, 1};
    one.emission = Vector4(0, 0, 0, 0.5f);
    one.params = Vector4(1, static_cast<float>(batch.pointMask), 0, 0);
    speckInstance_.assign(1, one);
    // With an identity matrix the speck's positions are already clip coordinates, so its depth of
    // 0.5 lies inside the view.
    const View view{Matrix4(1), Vector3(0, 0, -1), Vector3(0, 0, 1)};
    BeginDraw();
    Upload(gl_, GL_ARRAY_BUFFER, instanceBuffer_, speckInstance_);
    const bool blended = look.mode != RenderMode::Opaque;
    if (blended)
        BeginBlended();
    else
        BeginOpaque();
    // Goes through the ordinary path, so the key is worked out just as it will be for a real
    // batch.
    DrawMeshes(speckBatch_, blended, l, view);
    EndDraw();
}

// The effect programs already exist, so programsMade_ does not change; what this brings forward is
// the work a driver leaves until a program's first draw. Each case feeds one speck-sized item to
// the function that Draw uses.
void GlScenePass::Prepare(Effect effect) {
    const SceneLighting l;
    const View view{Matrix4(1), Vector3(0, 0, -1), Vector3(0, 0, 1)};
    BeginDraw();
    BeginBlended();
    switch (effect) {
        case Effect::Shadows: {
            const std::vector<ShadowInstance> one{
                {Vector4(0, 0, 0.5f, 0.5f), Vector4(kSpeck, 0, 0, 0.5f), Vector4(0, kSpeck, 0, 0)}};
            DrawShadows(one, l, view);
            break;
        }
        case Effect::Trails: {
            // Needed here and for the particles, but not for the shadows, since DrawShadows turns
            // culling off itself.
            SetCulling(false, false);
            const std::vector<TrailVertex> corners{{Vector3(0, 0, 0.5f), Color{1, 1, 1, 1}},
                                                   {Vector3(0, kSpeck, 0.5f), Color{1, 1, 1, 1}},
                                                   {Vector3(kSpeck, 0, 0.5f), Color{1, 1, 1, 1}}};
            const std::vector<std::uint32_t> indices{0, 1, 2};
            DrawTrails(corners, indices, l, view);
            break;
        }
        case Effect::Particles: {
            SetCulling(false, false);
            const std::vector<ParticleInstance> one{
                {Vector4(0, 0, 0.5f, kSpeck), Color{1, 1, 1, 1}}};
            DrawParticles(one, Vector3(1, 0, 0), Vector3(0, 1, 0), l, view);
            break;
        }
    }
    EndDraw();
}

// Finds the program for a batch, compiling it on first need, which can throw. The returned
// reference stays good while the pass lives, because the slot owns the program through a pointer
// and is not emptied here; DrawMeshes compares such addresses to spot a change of program.
GlScenePass::MeshProgram& GlScenePass::MeshVariant(const MeshBatch& batch, int fogMode) {
    const int count = std::popcount(static_cast<unsigned>(batch.pointMask));
    const bool vertexLit = batch.vertexLit;
    // One light takes the two-light program with one dark: each program costs Mesa a megabyte
    // or two, and the pair costs little more per pixel than one. Per vertex the sum is cheap,
    // so any lamps take the four-light program.
    const int lights = count == 0 ? 0 : vertexLit ? 2 : count <= 2 ? 1 : 2;
    // An out-of-range mode would spill into the neighbouring parts of the key.
    const int fog = std::clamp(fogMode, 0, 3);
    // Packs the choices as mixed-radix digits: 3 light classes × 2 × 4 fog modes × 2 × 2 gives
    // keys 0 to 95. For example, three lights per pixel (class 2), specular, fog 2 and
    // double-sided: 2 × 2 + 1 = 5, 5 × 4 + 2 = 22, 22 × 2 + 0 = 44, 44 × 2 + 1 = 89. A new choice
    // needs another digit here and more room in meshPrograms_.
    const int key =
        (((lights * 2 + (batch.specular ? 1 : 0)) * 4 + fog) * 2 + (vertexLit ? 1 : 0)) * 2 +
        (batch.doubleSided ? 1 : 0);
    auto& slot = meshPrograms_[static_cast<std::size_t>(key)];
    if (!slot) {
        slot = std::make_unique<MeshProgram>(
            gl_, glsl::MeshShading{lights * 2, batch.specular, fog, vertexLit, batch.doubleSided});
        slot->common = Locate(slot->program);
        ++programsMade_;
    }
    return *slot;
}

// Sends the chosen lights to the program in use, unless it already holds the same mask from this
// pass. Comparing the mask alone is enough because DrawMeshes resets it whenever a new pass,
// perhaps with other lights, begins.
void GlScenePass::SetPoints(MeshProgram& p, int pointMask, const SceneLighting& l) const {
    if (p.points == 0 || p.pointMask == pointMask)
        return;
    p.pointMask = pointMask;
    // The batch's lights packed into the first slots; spare slots stay dark.
    Vector4 x(0), y(0), z(0), reach(0);
    std::array<Vector3, SceneLighting::kMaxPointLights> colors{};
    int slot = 0;
    // With four lights and mask 1010 in binary, light 1 lands in slot 0 and light 3 in slot 1.
    // Lights beyond the program's slots are dropped.
    for (int i = 0; i < l.pointCount && slot < p.points; ++i) {
        if (!(pointMask & (1 << i)))
            continue;
        const auto k = static_cast<std::size_t>(i);
        const Vector4& at = l.pointPositions[k];
        x[slot] = at.x;
        y[slot] = at.y;
        z[slot] = at.z;
        reach[slot] = at.w;
        colors[static_cast<std::size_t>(slot)] = l.pointColors[k];
        ++slot;
    }
    // The glUniform call has to match the size the shader declares, or GL reports an error and
    // keeps the old value.
    switch (p.points) {
        case 1:
            gl_.Uniform1f(p.pointX, x.x);
            gl_.Uniform1f(p.pointY, y.x);
            gl_.Uniform1f(p.pointZ, z.x);
            gl_.Uniform1f(p.pointReach, reach.x);
            break;
        case 2:
            gl_.Uniform2f(p.pointX, x.x, x.y);
            gl_.Uniform2f(p.pointY, y.x, y.y);
            gl_.Uniform2f(p.pointZ, z.x, z.y);
            gl_.Uniform2f(p.pointReach, reach.x, reach.y);
            break;
        default:
            gl_.Uniform4f(p.pointX, x.x, x.y, x.z, x.w);
            gl_.Uniform4f(p.pointY, y.x, y.y, y.z, y.w);
            gl_.Uniform4f(p.pointZ, z.x, z.y, z.z, z.w);
            gl_.Uniform4f(p.pointReach, reach.x, reach.y, reach.z, reach.w);
            break;
    }
    // Reads `points` colours in a row from the array, unused slots included, so those are sent as
    // black.
    gl_.Uniform3fv(p.pointColor, p.points, glm::value_ptr(colors[0]));
}

// Expects the instances already in instanceBuffer_ and the blend state set by BeginOpaque or
// BeginBlended. Batches are drawn in the order given, and state is changed where neighbours
// differ.
int GlScenePass::DrawMeshes(const std::vector<MeshBatch>& batches, bool blended,
                            const SceneLighting& l, const View& view) {
    if (batches.empty())
        return 0;
    // Uniforms stay in a program after another is used. Numbering the passes lets each program
    // receive the camera and lighting once per pass, even if batches switch away from it and back.
    ++meshPass_;
    const int fogMode = static_cast<int>(std::lround(l.fog.x));
    // Matches the blend factors BeginBlended sets, so the first additive batch triggers the
    // switch.
    bool additive = false;
    MeshProgram* current = nullptr;
    int calls = 0;
    for (const MeshBatch& batch : batches) {
        const GlMesh& gpu = meshes_.Get(*batch.mesh);
        // A part number past the end falls back to the last part: number 5 in a mesh of two parts
        // draws part 1.
        const SubMesh& part = gpu.subMeshes[static_cast<std::size_t>(
            std::min(batch.subMesh, static_cast<int>(gpu.subMeshes.size()) - 1))];
        // Tested before MeshVariant, so an empty part does not cause a program to be compiled.
        if (part.indexCount <= 0)
            continue;
        MeshProgram& p = MeshVariant(batch, fogMode);
        bool fogChanged = false;
        if (blended && (batch.mode == RenderMode::Additive) != additive) {
            additive = batch.mode == RenderMode::Additive;
            gl_.BlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                  GL_ONE_MINUS_SRC_ALPHA);
            fogChanged = true;
        }
        if (&p != current) {
            current = &p;
            p.program.Use();
            // A program coming back into use may still hold the fog colour of the other blend
            // mode, so it is sent again on each switch.
            fogChanged = true;
            if (p.pass != meshPass_) {
                p.pass = meshPass_;
                // Forgets the lights of the previous pass: the same mask can now stand for
                // different lights.
                p.pointMask = -1;
                SetCommon(p.common, view, l);
                gl_.Uniform3f(p.lightDir, l.direction.x, l.direction.y, l.direction.z);
                gl_.Uniform3f(p.lightColor, l.color.x, l.color.y, l.color.z);
                gl_.Uniform3f(p.ambient, l.ambient.x, l.ambient.y, l.ambient.z);
                gl_.Uniform3f(p.sky, l.sky.x, l.sky.y, l.sky.z);
            }
        }
        if (fogChanged) {
            // Added light fades to nothing in the fog, not to its colour.
            const Vector3 fog = additive ? Vector3(0) : l.fogColor;
            gl_.Uniform3f(p.common.fogColor, fog.x, fog.y, fog.z);
        }
        SetPoints(p, batch.pointMask, l);
        SetCulling(!batch.doubleSided, batch.mirrored);
        gl_.BindVertexArray(gpu.vertexArray);
        gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // GL ES 3.0 has no first-instance argument for its draws, so the attribute pointers are
        // moved instead: a batch with first 10 starts 10 MeshInstances into the buffer. They have
        // to be set for each batch, since batches sharing a vertex array may start elsewhere.
        const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(MeshInstance);
        for (int i = 0; i < kMeshInstanceInputs; ++i)
            gl_.VertexAttribPointer(static_cast<GLuint>(glsl::kInstance0 + i), 4, GL_FLOAT,
                                    GL_FALSE, sizeof(MeshInstance),
                                    Offset(base + static_cast<std::size_t>(i) * sizeof(Vector4)));
        // The start is converted from indices to bytes: index 300 with 2-byte indices is offset
        // 600.
        gl_.DrawElementsInstanced(GL_TRIANGLES, part.indexCount, gpu.indexType,
                                  Offset(static_cast<std::size_t>(part.indexStart) *
                                         static_cast<std::size_t>(gpu.indexSize)),
                                  batch.count);
        // A part of 36 indices drawn 5 times adds 36 / 3 × 5 = 60.
        triangles_ += part.indexCount / 3 * batch.count;
        ++calls;
    }
    return calls;
}

// Draws all the patches in one instanced call, and relies on BeginBlended for blending and for
// leaving depth unwritten.
int GlScenePass::DrawShadows(const std::vector<ShadowInstance>& shadows, const SceneLighting& l,
                             const View& view) {
    if (shadows.empty())
        return 0;
    shadowProgram_.Use();
    SetCommon(shadowCommon_, view, l);
    Upload(gl_, GL_ARRAY_BUFFER, shadowBuffer_, shadows);
    SetCulling(false, false);
    // Pulled towards the eye so the patch wins over the road it lies on.
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    // The first number scales with the surface's slope and the second with the smallest depth
    // step, so the pull holds at grazing angles too. It affects the depth test alone, as depth
    // writes are off, and is disabled again below so that later draws are not shifted.
    gl_.PolygonOffset(-1, -4);
    gl_.BindVertexArray(shadowArray_);
    gl_.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    return 1;
}

int GlScenePass::DrawTrails(const std::vector<TrailVertex>& vertices,
                            const std::vector<std::uint32_t>& indices, const SceneLighting& l,
                            const View& view) {
    // Indices decide: vertices without them would draw nothing.
    if (indices.empty())
        return 0;
    trailProgram_.Use();
    SetCommon(trailCommon_, view, l);
    // Bound before the uploads because binding the index buffer changes the current vertex array;
    // otherwise that change would land in whichever array was bound last.
    gl_.BindVertexArray(trailArray_);
    Upload(gl_, GL_ARRAY_BUFFER, trailBuffer_, vertices);
    Upload(gl_, GL_ELEMENT_ARRAY_BUFFER, trailIndexBuffer_, indices);
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                     Offset(0));
    return 1;
}

// `right` and `up` are the camera's axes, the same for the whole batch. Particles are blended in
// list order, as nothing here sorts them.
int GlScenePass::DrawParticles(const std::vector<ParticleInstance>& particles, Vector3 right,
                               Vector3 up, const SceneLighting& l, const View& view) {
    if (particles.empty())
        return 0;
    particleProgram_.Use();
    SetCommon(particleCommon_, view, l);
    gl_.Uniform3f(cameraRight_, right.x, right.y, right.z);
    gl_.Uniform3f(cameraUp_, up.x, up.y, up.z);
    // The upload can come before the vertex array is bound, because the array's attributes already
    // name this buffer and refilling it keeps that name.
    Upload(gl_, GL_ARRAY_BUFFER, particleBuffer_, particles);
    gl_.BindVertexArray(particleArray_);
    gl_.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    return 1;
}

}  // namespace engine
