#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/PlayArea.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/gl/GlFunctions.h"

namespace engine {

class AudioBackend;

// The browser page: a WebGL 2 context (GL ES 3.0) on the page's canvas, kept at the viewport's
// size times the device pixel ratio; mouse, touch and pen through pointer events (the first
// pointer down owns the game's one touch until it lifts); sound and vibration from the first
// tap on (browsers allow neither before one); a hidden page (another tab, a locked phone) runs
// no frames, like a desktop window without focus. A lost GL context shows a message and the
// renderer is made again once the browser restores it. The browser drives the frames (animation
// frames), so this is no loop: the page calls PumpEvents, Step and Present once per frame it
// runs. One per page.
class WebPlatform : public Platform {
public:
    using RendererFactory = std::function<std::unique_ptr<Renderer>(const GlFunctions&)>;

    struct Options {
        std::string canvas = "#canvas";  // CSS selector of the canvas element
        int targetFrameRate = 60;        // frames run per second at most (the display's at most)
        bool audio = true;
        bool haptics = true;
        // The shapes the game lays out well; a canvas beyond them shows the play area centred
        // in it, and the game sees only the play area (screen size, touches, drawing).
        PlayArea::Limits playArea;
    };

    // Opens the context and installs the haptics backend into `engine`, which must outlive
    // this. Throws std::runtime_error when the browser gives no WebGL 2 context.
    WebPlatform(Engine& engine, Options options, RendererFactory makeRenderer);
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;
    ~WebPlatform() override;

    bool PumpEvents(Engine& engine) override;
    float FrameDelta() override;
    void Present(Engine& engine) override;

    // Whether a frame should run at `nowMs` (the animation frame's time): not while the page is
    // hidden or the context lost, and not sooner than the frame-rate target allows.
    bool FrameDue(double nowMs);
    bool paused() const { return hidden_ || contextLost_; }
    int drawableWidth() const { return pixelWidth_; }
    int drawableHeight() const { return pixelHeight_; }
    // Where on the canvas the game is drawn and touched, in canvas pixels from its bottom-left.
    const PlayArea& playArea() const { return playArea_; }
    long long presentedFrames() const { return presented_; }
    const GlFunctions& gl() const { return gl_; }

    // Called by the page's event handlers (see WebPlatform.cpp).
    enum class PointerKind { Down = 0, Move = 1, Up = 2, Cancel = 3 };
    void OnPointer(PointerKind kind, double cssX, double cssY, double cssWidth, double cssHeight);
    void OnVisibility(bool hidden);
    // Escape on a keyboard: the game's back key.
    void OnBackKey();
    void OnContextLost();
    void OnContextRestored();

private:
    void UpdateSizes();
    void StartAudio();

    Engine& engine_;
    Options options_;
    RendererFactory makeRenderer_;
    std::unique_ptr<Renderer> renderer_;
    GlFunctions gl_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    const AudioBackend* audio_ = nullptr;
    bool audioTried_ = false;
    bool hidden_ = false;
    bool contextLost_ = false;
    bool rebuildRenderer_ = false;
    bool resumed_ = true;  // the next frame counts as an ordinary one
    bool pressed_ = false;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    PlayArea playArea_;
    double lastFrameMs_ = 0;
    double lastDueMs_ = -1;
    long long presented_ = 0;
};

}  // namespace engine
