/*
 * Draws a batch of UI quads in as few calls as its order allows, all through one vertex array
 * whose buffers are refilled for each draw. Programs are made once and kept: the common ones in
 * the constructor, the rest when ProgramFor first meets a run that needs them, or earlier through
 * Prepare. Both Draw and Prepare work between BeginDraw, which binds the buffers and textures that
 * the uploads go to, and EndDraw. The GL context must be current from construction through
 * destruction.
 */
#include "engine/platform/gl/GlUiPass.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/platform/gl/GlShaders.h"
#include "engine/platform/gl/TextAtlas.h"
#include "engine/platform/gl/UiBatcher.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// GL records the array buffer bound at this moment into the bound vertex array, so both must be
// bound before the call. Normalized bytes reach the shader as 0 to 1, with 255 as 1.0.
void Input(const GlFunctions& gl, GLuint location, GLint size, GLenum type, bool normalized,
           std::size_t offset) {
    gl.EnableVertexAttribArray(location);
    gl.VertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, sizeof(UiVertex),
                           Offset(offset));
}

}  // namespace

GlUiPass::GlUiPass(const GlFunctions& gl) : gl_(gl), vertex_(glsl::UiVertex()) {
    // Each program costs Mesa a megabyte or two: the ones every screen uses are made now, the
    // others when a quad first needs them.
    programs_[static_cast<std::size_t>(UiProgram::Plain)] =
        Make("ui plain", glsl::UiPlainFragment());
    programs_[static_cast<std::size_t>(UiProgram::Text)] = Make("ui text", glsl::UiTextFragment());
    // Called only to fill the slot; the returned program is not needed yet.
    ShapeProgram(static_cast<int>(SpriteShape::RoundedRect), false);
    gl_.GenVertexArrays(1, &array_);
    gl_.GenBuffers(1, &vertexBuffer_);
    gl_.GenBuffers(1, &indexBuffer_);
    gl_.BindVertexArray(array_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The index buffer binding is stored in the vertex array, unlike the array buffer's. That is
    // why BeginDraw rebinds only the latter.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    Input(gl_, 0, 2, GL_FLOAT, false, offsetof(UiVertex, position));
    Input(gl_, 1, 2, GL_FLOAT, false, offsetof(UiVertex, uv));
    Input(gl_, 2, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, color));
    Input(gl_, 3, 2, GL_FLOAT, false, offsetof(UiVertex, size));
    Input(gl_, 4, 4, GL_FLOAT, false, offsetof(UiVertex, shape));
    Input(gl_, 5, 2, GL_FLOAT, false, offsetof(UiVertex, shape2));
    Input(gl_, 6, 4, GL_FLOAT, false, offsetof(UiVertex, fill));
    gl_.BindVertexArray(0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);

    // Until the font is in, the shader samples a blank texture.
    gl_.GenTextures(1, &atlasTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
    const std::uint8_t blank = 0;
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    // The default minifying filter expects mipmaps; without this the single-level texture would be
    // incomplete and would not sample properly.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
}

// Looks the uniforms up once, so that switching programs in Use needs no lookups by name. The
// vertex source is kept in vertex_ because programs made late are built from it too.
std::unique_ptr<GlUiPass::Program> GlUiPass::Make(const char* name, const std::string& fragment) {
    auto p = std::make_unique<Program>(gl_, name, vertex_, fragment);
    ++programsMade_;
    p->screen = p->program.Uniform("u_screen");
    p->origin = p->program.Uniform("u_origin");
    p->atlasUnit = p->program.Uniform("u_atlas");
    p->backdropUnit = p->program.Uniform("u_backdrop");
    return p;
}

const GlUiPass::Program& GlUiPass::ShapeProgram(int shape, bool filled) {
    // Rounded panels and the screen-wide vignette cover the most pixels and get a program of
    // their own each; the other shapes are small icons and share one.
    const bool panel = shape == static_cast<int>(SpriteShape::RoundedRect);
    const bool vignette = shape == static_cast<int>(SpriteShape::Vignette);
    const bool own = (panel || vignette) && !filled;
    // The slot and the source must be chosen alike: a circle takes slot 2 and a filled rounded
    // panel slot 3, both built with -1 to handle any shape. Were a shape's own source put in a
    // shared slot, every later shape using that slot would be drawn with it.
    auto& slot = shapes_[filled ? 3 : panel ? 0 : vignette ? 1 : 2];
    if (!slot)
        slot = Make("ui shape", glsl::UiFragment(own ? shape : -1, filled));
    return *slot;
}

const GlUiPass::Program& GlUiPass::ProgramFor(const UiRun& run) {
    if (run.program == UiProgram::Shape)
        return ShapeProgram(run.shape, run.filled);
    // The constructor filled the plain and text slots, so an empty one is taken to be the blur.
    // Any further program in this array must be made up front or told apart here.
    auto& slot = programs_[static_cast<std::size_t>(run.program)];
    if (!slot)
        slot = Make("ui blur", glsl::UiBlurFragment());  // the only one made late
    return *slot;
}

GlUiPass::~GlUiPass() {
    gl_.DeleteVertexArrays(1, &array_);
    gl_.DeleteBuffers(1, &vertexBuffer_);
    gl_.DeleteBuffers(1, &indexBuffer_);
    gl_.DeleteTextures(1, &atlasTexture_);
}

// Uploads to whatever texture is bound on the active unit, so it must run after BeginDraw. The
// first call replaces the blank texel with the whole atlas; later ones send only the changed rows.
void GlUiPass::SendAtlas(TextAtlas& atlas) {
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!atlasMade_) {
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, TextAtlas::kSize, TextAtlas::kSize, 0, GL_RED,
                       GL_UNSIGNED_BYTE, atlas.pixels().data());
        atlasMade_ = true;
    } else if (atlas.dirtyEnd() > atlas.dirtyBegin()) {
        // Rows are sent at full width, one byte a texel, and dirtyEnd is exclusive: rows 10 to 14
        // mean 4 rows starting at 10 * kSize.
        const std::size_t first = static_cast<std::size_t>(atlas.dirtyBegin()) * TextAtlas::kSize;
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas.dirtyBegin(), TextAtlas::kSize,
                          atlas.dirtyEnd() - atlas.dirtyBegin(), GL_RED, GL_UNSIGNED_BYTE,
                          atlas.pixels().data() + first);
    }
    // Done on both paths, since a full upload has sent the pending rows as well.
    atlas.MarkUploaded();
}

void GlUiPass::BeginDraw(GLuint backdrop) {
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    // Alpha has its own source factor so that an opaque frame stays opaque: a half-transparent
    // quad over alpha 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.DepthMask(GL_FALSE);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Without a blurred frame the unit still needs a texture: the atlas stands in.
    gl_.ActiveTexture(GL_TEXTURE1);
    gl_.BindTexture(GL_TEXTURE_2D, backdrop ? backdrop : atlasTexture_);
    // Unit 0 must be active again, or SendAtlas would write into the backdrop's texture.
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(array_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

// Restores blending, depth writes and the texture bindings, but depth testing and culling stay
// off, so whatever draws next has to set those itself. Depth writes matter even to a clear, which
// the mask would block.
void GlUiPass::EndDraw() {
    gl_.BindVertexArray(0);
    gl_.ActiveTexture(GL_TEXTURE1);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.Disable(GL_BLEND);
    gl_.DepthMask(GL_TRUE);
}

void GlUiPass::Use(const Program& p, int width, int height, int originX, int originY) {
    // Uniform calls act on the program in use, so this comes first. The sampler numbers below
    // match the units BeginDraw binds.
    p.program.Use();
    gl_.Uniform2f(p.screen, static_cast<float>(width), static_cast<float>(height));
    if (p.origin >= 0)
        gl_.Uniform2f(p.origin, static_cast<float>(originX), static_cast<float>(originY));
    gl_.Uniform1i(p.atlasUnit, 0);
    gl_.Uniform1i(p.backdropUnit, 1);
}

// Goes through ProgramFor with a made-up run, so it fills the very slot a real run would use. A
// circle stands for the shapes that have no program of their own. The square is really drawn into
// the bound frame.
void GlUiPass::Prepare(Late program, int width, int height, GLuint backdrop, int originX,
                       int originY) {
    UiRun run;
    switch (program) {
        case Late::AnyShape:
            run.shape = static_cast<int>(SpriteShape::Circle);
            break;
        case Late::Filled:
            run.shape = static_cast<int>(SpriteShape::Circle);
            run.filled = true;
            break;
        case Late::Vignette:
            run.shape = static_cast<int>(SpriteShape::Vignette);
            break;
        case Late::Blur:
            run.program = UiProgram::Blur;
            break;
    }
    const Program& p = ProgramFor(run);
    // A two-pixel square at the middle of the viewport.
    const float x = 0.5f * static_cast<float>(width), y = 0.5f * static_cast<float>(height);
    UiVertex corner{};
    corner.color[0] = corner.color[1] = corner.color[2] = corner.color[3] = 255;
    corner.size = Vector2(2, 2);
    corner.shape = Vector4(static_cast<float>(run.shape), 0, 0, 0.5f);
    corner.fill = Vector4(run.filled ? 1.0f : 0.0f, 0, 0, 0.5f);
    UiVertex quad[4] = {corner, corner, corner, corner};
    const Vector2 at[4] = {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        quad[i].position = at[i];
        quad[i].uv = uv[i];
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static constexpr std::uint32_t kIndices[] = {0, 1, 2, 0, 2, 3};
    BeginDraw(backdrop);
    gl_.BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kIndices, kIndices, GL_STREAM_DRAW);
    Use(p, width, height, originX, originY);
    gl_.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, Offset(0));
    EndDraw();
}

int GlUiPass::Draw(const UiBatcher& batch, TextAtlas* atlas, int width, int height, GLuint backdrop,
                   int originX, int originY) {
    // Atlas changes also wait when there is nothing to draw; they stay marked until a later batch
    // sends them.
    if (batch.indices().empty())
        return 0;
    BeginDraw(backdrop);
    if (atlas && atlas->loaded())
        SendAtlas(*atlas);
    gl_.BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(batch.vertices().size() * sizeof(UiVertex)),
                   batch.vertices().data(), GL_STREAM_DRAW);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(batch.indices().size() * sizeof(std::uint32_t)),
                   batch.indices().data(), GL_STREAM_DRAW);
    int calls = 0;
    const Program* current = nullptr;
    int first = 0, count = 0;  // the indices waiting for `current`
    // Draws the gathered indices with the program still in use. Before the first run the count is
    // 0, so nothing is sent.
    auto flush = [&] {
        if (count == 0)
            return;
        gl_.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                         Offset(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
        ++calls;
    };
    // Merging relies on runs following one another in the index buffer: runs at 0 with 6 indices
    // and at 6 with 12, sharing a program, become one call of 18 from index 0. Only neighbours
    // merge, which keeps the painting order.
    for (const UiRun& run : batch.runs()) {
        const Program* p = &ProgramFor(run);
        if (p == current) {
            count += run.indexCount;  // runs that share a program draw together
            continue;
        }
        // Must come before Use, or the waiting quads would be drawn with the next run's program.
        flush();
        current = p;
        first = run.firstIndex;
        count = run.indexCount;
        Use(*p, width, height, originX, originY);
    }
    // The last group has no program change after it to send it.
    flush();
    EndDraw();
    return calls;
}

}  // namespace engine
