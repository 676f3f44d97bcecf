#include "engine/platform/gl/GlRenderer.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {

// Meshes whose last user is gone are let go this often (frames).
constexpr long long kCollectEvery = 120;
// The backdrop blur's frame copy is let go after this many frames without a blurred image.
constexpr int kReleaseBlurAfter = 180;
// The first frame that makes something ahead, while no world is drawn (see Render).
constexpr long long kPrepareFrom = 3;

// What PrepareNext makes, in this order: first the backdrop blur's copy of the window, its
// shrink and its blur passes (each run once, unseen, on the cleared frame), then the programs
// made on a quad's or a camera's first need, and then the game's expected mesh looks.
enum Step : int {
    kBlurCopy,
    kBlurShrink,
    kBlurRounds,
    kUiBlur,
    kUiAnyShape,
    kUiFilled,
    kUiVignette,
    kShadows,
    kTrails,
    kParticles,
    kFirstLook
};
// Printable ASCII: made before the first frame.
constexpr char32_t kFirstPrebaked = U' ';
constexpr char32_t kLastPrebaked = U'~';

}  // namespace

GlRenderer::GlRenderer(const GlFunctions& gl) : GlRenderer(gl, Options{}) {}

GlRenderer::GlRenderer(const GlFunctions& gl, Options options)
    : gl_(gl), options_(std::move(options)), scene_(gl), ui_(gl), target_(gl), backdrop_(gl) {
    const std::string& name = gl.rendererText();
    software_ = name.find("llvmpipe") != std::string::npos ||
                name.find("softpipe") != std::string::npos ||
                name.find("SwiftShader") != std::string::npos;
    // The font, and the glyphs of plain text in both faces, are made now rather than in the
    // first frame, which has the first screen's programs to compile besides.
    if (atlas_.Load(options_.fontFolder, fontError_)) {
        for (char32_t c = kFirstPrebaked; c <= kLastPrebaked; ++c) {
            atlas_.Find(TextAtlas::kRegular, c);
            atlas_.Find(TextAtlas::kBold, c);
        }
    }
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(Engine& engine, int width, int height) {
    stats_ = {};
    if (width <= 0 || height <= 0)
        return;
    if (!fontWarned_ && !fontError_.empty()) {
        fontWarned_ = true;
        engine.log.Warning(Format("no text on screen: {}", fontError_));
    }
    const int programsBefore = scene_.programsMade() + ui_.programsMade();
    // A software rasterizer compiles each program and draw state the first time it draws with
    // them, a long frame each. Behind the loading screens frames are cheap: one of them a frame
    // is made there, unseen, rather than all in the frame that first needs them.
    const bool preparing = frames_ >= kPrepareFrom && engine.render.cameras().empty();
    bool blurTurn = false;
    if (preparing)
        blurTurn = PrepareNext(engine, width, height, false);

    DrawWorld(engine, width, height);

    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(originX(), originY(), width, height);
    overlay_.Build(engine.ui, &atlas_, engine.render.quality.current().backdropBlur);
    stats_.uiQuads = overlay_.quadCount();
    GLuint backdrop = 0;
    if (overlay_.backdropBlur() > 0) {
        framesWithoutBlur_ = 0;
        stats_.drawCalls +=
            backdrop_.Capture(originX(), originY(), width, height, overlay_.backdropBlur());
        backdrop = backdrop_.texture();
    } else if (blurTurn) {
        PrepareNext(engine, width, height, true);
    } else if (++framesWithoutBlur_ >= kReleaseBlurAfter && backdrop_.holding()) {
        backdrop_.Release();
    }
    stats_.drawCalls += ui_.Draw(overlay_, &atlas_, width, height, backdrop, originX(), originY());

    gl_.UseProgram(0);
    gl_.BindVertexArray(0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
    if (++frames_ % kCollectEvery == 0)
        scene_.meshCache().Collect();
    stats_.programsMade = scene_.programsMade() + ui_.programsMade() - programsBefore;

    for (GLenum e = gl_.GetError(); e != GL_NO_ERROR; e = gl_.GetError()) {
        if (stats_.glError == GL_NO_ERROR)
            stats_.glError = e;
    }
    if (stats_.glError != GL_NO_ERROR && !errorLogged_) {
        errorLogged_ = true;
        engine.log.Error(Format("GL error {} while drawing a frame", stats_.glError));
    }
}

bool GlRenderer::PrepareNext(Engine& engine, int width, int height, bool afterClear) {
    const QualityLevel& level = engine.render.quality.current();
    const auto& looks = engine.render.expectedLooks;
    // Steps this quality level never needs are passed over in the same frame.
    while (prepared_ < kFirstLook + static_cast<int>(looks.size())) {
        const int step = prepared_;
        if (step <= kUiBlur && !level.backdropBlur) {
            ++prepared_;
            continue;
        }
        if (step == kShadows && level.shadows == ShadowQuality::Disable) {
            ++prepared_;
            continue;
        }
        if (step <= kBlurRounds) {
            // On the frame as cleared, after the world would have been drawn.
            if (!afterClear)
                return true;
            backdrop_.Capture(originX(), originY(), width, height, 1.0f,
                              static_cast<GlBackdropBlur::Stage>(step - kBlurCopy));
            ++prepared_;
            return false;
        }
        ++prepared_;
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (step <= kUiVignette) {
            // Into the window, which the clear that follows wipes.
            gl_.Viewport(originX(), originY(), width, height);
            const auto late = static_cast<GlUiPass::Late>(step - kUiBlur);
            ui_.Prepare(late, width, height, backdrop_.holding() ? backdrop_.texture() : 0,
                        originX(), originY());
            // The blurred frame's buffers were kept only for this.
            if (step == kUiBlur)
                backdrop_.Release();
            return false;
        }
        // Into the frame the world is drawn into: the window, which the clear that follows
        // wipes, or the offscreen target, which the first camera clears.
        const WorldFrame frame = WorldFrameOf(engine, width, height);
        if (frame.offscreen && target_.Ensure(frame.size.width, frame.size.height, frame.samples)) {
            target_.Bind();
            gl_.Viewport(0, 0, frame.size.width, frame.size.height);
        } else {
            gl_.Viewport(originX(), originY(), width, height);
        }
        if (step < kFirstLook) {
            scene_.Prepare(static_cast<GlScenePass::Effect>(step - kShadows));
        } else {
            MeshLook look = looks[static_cast<std::size_t>(step - kFirstLook)];
            // The lamps a pixel is lit by at this level.
            look.pointLights = std::min(look.pointLights, level.pixelLights);
            scene_.Prepare(look);
        }
        gl_.Disable(GL_DEPTH_TEST);
        gl_.Disable(GL_CULL_FACE);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    return false;
}

GlRenderer::WorldFrame GlRenderer::WorldFrameOf(const Engine& engine, int width, int height) const {
    const QualityLevel& level = engine.render.quality.current();
    WorldFrame f;
    f.size = engine.render.quality.RenderSize({width, height});
    const bool multisample = !software_ || options_.multisampleInSoftware;
    f.samples = multisample && level.antiAliasing > 1 ? level.antiAliasing : 0;
    // A play area inside a larger window is drawn apart, so that the cameras' clears (which
    // ignore the viewport) leave the rest of the window alone.
    const bool inset = originX() != 0 || originY() != 0;
    f.offscreen = f.size.width != width || f.size.height != height || f.samples > 0 || inset;
    return f;
}

void GlRenderer::DrawWorld(Engine& engine, int width, int height) {
    RenderWorld& world = engine.render;
    // By depth, ties in order of arrival: an insertion sort over a few cameras needs no
    // scratch memory (a stable sort takes some every frame).
    cameras_.assign(world.cameras().begin(), world.cameras().end());
    for (std::size_t i = 1; i < cameras_.size(); ++i) {
        const Camera* c = cameras_[i];
        std::size_t j = i;
        for (; j > 0 && c->depth < cameras_[j - 1]->depth; --j)
            cameras_[j] = cameras_[j - 1];
        cameras_[j] = c;
    }
    const auto& cameras = cameras_;
    const bool inset = originX() != 0 || originY() != 0;
    if (cameras.empty()) {
        // A clear ignores the viewport: the scissor keeps it to the play area.
        if (inset) {
            gl_.Enable(GL_SCISSOR_TEST);
            gl_.Scissor(originX(), originY(), width, height);
        }
        ClearBound(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, inset);
        gl_.Disable(GL_SCISSOR_TEST);
        return;
    }
    const QualityLevel& level = world.quality.current();
    const WorldFrame frame = WorldFrameOf(engine, width, height);
    Resolution size = frame.size;
    const int samples = frame.samples;
    const bool offscreen = frame.offscreen;
    bool useTarget = false;
    if (offscreen) {
        useTarget = target_.Ensure(size.width, size.height, samples);
        if (!useTarget && !targetWarned_) {
            targetWarned_ = true;
            engine.log.Warning(
                Format("cannot draw at {}x{} with {} samples: drawing at the "
                       "window's size",
                       size.width, size.height, samples));
        }
    }
    if (useTarget) {
        target_.Bind();
        stats_.samples = target_.samples();
    } else {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        size = {width, height};
    }
    stats_.renderWidth = size.width;
    stats_.renderHeight = size.height;
    if (useTarget)
        gl_.Viewport(0, 0, size.width, size.height);
    else
        gl_.Viewport(originX(), originY(), size.width, size.height);
    // Only the frame drawn into is cleared, and only when the first camera leaves colour to
    // show: the scaled-up target covers the whole window, so the window is never cleared then.
    const bool firstClearsColour = cameras.front()->clearFlags == CameraClearFlags::Skybox ||
                                   cameras.front()->clearFlags == CameraClearFlags::SolidColor;
    if (!firstClearsColour)
        ClearBound(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    else
        ClearBound(useTarget ? 0 : GL_STENCIL_BUFFER_BIT);

    const bool shadows = level.shadows != ShadowQuality::Disable;
    for (const Camera* camera : cameras) {
        Clear(*camera, world.settings);
        const SceneLighting lighting = SceneLighting::Gather(world, *camera, level.pixelLights);
        meshes_.Collect(world, *camera, lighting);
        effects_.Collect(world, *camera,
                         Frustum::FromViewProjection(camera->viewProjectionMatrix()), shadows,
                         level.maxParticles);
        stats_.drawCalls += scene_.Draw(*camera, lighting, meshes_, effects_);
        stats_.meshTriangles += scene_.triangles();
        ++stats_.cameras;
        stats_.meshBatches += static_cast<int>(meshes_.opaque().size() + meshes_.blended().size());
        stats_.meshInstances += static_cast<int>(meshes_.instances().size());
        stats_.culled += meshes_.culled();
        stats_.shadows += static_cast<int>(effects_.shadows().size());
        stats_.particles += static_cast<int>(effects_.particles().size());
        stats_.trailVertices += static_cast<int>(effects_.trailVertices().size());
    }
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    if (useTarget)
        stats_.drawCalls += target_.PresentTo(originX(), originY(), width, height);
}

void GlRenderer::ClearBound(GLbitfield what, bool keepScissor) {
    if (!keepScissor)
        gl_.Disable(GL_SCISSOR_TEST);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);
    if (what == 0)
        return;
    gl_.ClearColor(kEmptyColor.r, kEmptyColor.g, kEmptyColor.b, 1);
    gl_.Clear(what);
}

// Prepares the bound frame for one camera. A skybox is a flat colour here: the skybox's own, or
// skyColor without one. glClear ignores the viewport, so the whole frame is cleared.
void GlRenderer::Clear(const Camera& camera, const RenderSettings& settings) {
    Color c = camera.backgroundColor;
    GLbitfield what = GL_DEPTH_BUFFER_BIT;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            c = settings.skybox ? settings.skybox->color : settings.skyColor;
            what |= GL_COLOR_BUFFER_BIT;
            break;
        case CameraClearFlags::SolidColor:
            what |= GL_COLOR_BUFFER_BIT;
            break;
        // Keeps the earlier cameras' picture but drops their depth, so this camera draws over it.
        case CameraClearFlags::Depth:
            break;
        // Keeps the depth as well, so this camera's meshes can be hidden by what earlier ones
        // drew.
        case CameraClearFlags::Nothing:
            return;
    }
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(c.r, c.g, c.b, 1);
    gl_.Clear(what);
}

}  // namespace engine
