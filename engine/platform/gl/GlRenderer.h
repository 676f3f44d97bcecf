#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/gl/EffectBatcher.h"
#include "engine/platform/gl/GlBackdropBlur.h"
#include "engine/platform/gl/GlFunctions.h"
#include "engine/platform/gl/GlRenderTarget.h"
#include "engine/platform/gl/GlScenePass.h"
#include "engine/platform/gl/GlUiPass.h"
#include "engine/platform/gl/SceneBatcher.h"
#include "engine/platform/gl/TextAtlas.h"
#include "engine/platform/gl/UiBatcher.h"
#include "engine/render/QualitySettings.h"

namespace engine {

class Camera;
struct RenderSettings;

// What the last frame took.
struct RenderStats {
    int drawCalls = 0;  // glDraw* calls, every pass together
    int cameras = 0;
    int meshBatches = 0;
    int meshInstances = 0;
    int meshTriangles = 0;  // drawn by the mesh batches, instances counted
    int culled = 0;         // mesh renderers outside every view
    int shadows = 0;
    int particles = 0;
    int trailVertices = 0;
    int uiQuads = 0;
    int renderWidth = 0;  // the size the world was drawn at
    int renderHeight = 0;
    int samples = 0;
    int programsMade = 0;          // GL programs compiled in this frame
    GLenum glError = GL_NO_ERROR;  // the first error the context reported this frame
};

// The GL ES 3.0 renderer: every enabled camera in depth order, then the screen overlays. The
// world is drawn at the quality settings' rendering resolution (scaled up into the window when
// it differs) with their multisampling and point-light count; contact shadows follow the level's
// shadow switch. The overlays are drawn at the window's own resolution, after the scale-up, so
// text stays sharp in a half-resolution frame. Needs the context current from construction to
// destruction.
class GlRenderer : public Renderer {
public:
    // Colour of a frame that no camera clears.
    static constexpr Color kEmptyColor{0.035f, 0.05f, 0.12f, 1.0f};

    struct Options {
        // Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are read from, when the renderer is made.
        std::string fontFolder = "/usr/share/fonts/truetype/dejavu";
        // Software rasterizers (Mesa's llvmpipe and softpipe) store and resolve every sample on
        // the CPU, which doubles the frame time, while the quality levels' multisampling is
        // meant for phone GPUs where it is nearly free; so by default they draw without it.
        bool multisampleInSoftware = false;
    };

    // Compiles the programs; throws std::runtime_error when one does not build.
    explicit GlRenderer(const GlFunctions& gl);
    GlRenderer(const GlFunctions& gl, Options options);
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer() override;

    void Render(Engine& engine, int width, int height) override;
    bool ClearsWindow() const override { return true; }

    const RenderStats& stats() const { return stats_; }
    // A CPU rasterizer draws the frames (see Options::multisampleInSoftware).
    bool software() const { return software_; }
    // Why text is not drawn (the font could not be read); empty while it is.
    const std::string& fontError() const { return fontError_; }

private:
    // The frame the world is drawn into: its size and samples, and whether that is the
    // offscreen target rather than the window.
    struct WorldFrame {
        Resolution size;
        int samples = 0;
        bool offscreen = false;
    };
    WorldFrame WorldFrameOf(const Engine& engine, int width, int height) const;
    void DrawWorld(Engine& engine, int width, int height);
    // One of the things compiled on first use, made ahead (see Render); whether it was the
    // blur's turn, which comes after the frame is cleared.
    bool PrepareNext(Engine& engine, int width, int height, bool afterClear);
    void Clear(const Camera& camera, const RenderSettings& settings);
    void ClearBound(GLbitfield what, bool keepScissor = false);

    const GlFunctions& gl_;
    Options options_;
    GlScenePass scene_;
    GlUiPass ui_;
    GlRenderTarget target_;
    GlBackdropBlur backdrop_;
    SceneBatcher meshes_;
    EffectBatcher effects_;
    UiBatcher overlay_;
    TextAtlas atlas_;
    std::vector<const Camera*> cameras_;
    bool software_ = false;
    bool fontWarned_ = false;
    std::string fontError_;
    long long frames_ = 0;
    int framesWithoutBlur_ = 0;
    int prepared_ = 0;  // the steps of PrepareNext done so far
    bool errorLogged_ = false;
    bool targetWarned_ = false;
    RenderStats stats_;
};

}  // namespace engine
