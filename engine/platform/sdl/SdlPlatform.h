#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayArea.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/gl/GlFunctions.h"
#include "engine/platform/sdl/SdlInput.h"

namespace engine {

class AudioBackend;
class SdlHapticsBackend;

// The desktop window: an SDL2 window with a GL ES 3.0 context (desktop GL 3.3 core where ES is
// not offered), mouse and touch input, the sound card and controller rumble. Each frame it
// clears, lets the Renderer draw, swaps and holds the frame rate to its cap. While the window
// has no focus (or is minimised) PumpEvents waits for it to come back, so the game does not run
// and no long frame is counted on return. One at a time per process: it owns SDL's
// initialisation.
class SdlPlatform : public Platform {
public:
    // Dark night blue: what a frame shows where the renderer draws nothing.
    static constexpr Color kClearColor{0.035f, 0.05f, 0.12f, 1.0f};
    // Beside a play area narrower (or shorter) than the window: a calm, darker blue.
    static constexpr Color kBackdropColor{0.018f, 0.024f, 0.055f, 1.0f};

    struct Options {
        int width = 540;  // window size in window coordinates
        int height = 960;
        bool fullscreen = false;
        // SDL's offscreen video driver: GL with no display at all (screenshots, CI); nothing is
        // shown and no input arrives.
        bool offscreen = false;
        bool desktopGl = false;  // skip ES and take the desktop 3.3 core fallback at once
        bool vsync = true;
        // The cap while the game sets no frame-rate target (Application::targetFrameRate);
        // 0: never capped, whatever the game asks (offscreen tests and benchmarks).
        int maxFrameRate = 60;
        std::optional<float> fixedDelta;  // every frame lasts exactly this (repeatable frames)
        bool audio = true;                // the sound card (SDL's dummy driver if there is none)
        bool haptics = true;              // game-controller rumble
        std::string screenshotFolder;     // where F12 saves frames
        // F10: keep a copy of the recording of this play (for a bug report); unset: F10 does
        // nothing.
        std::function<void()> keepRecording;
        std::string title = "Joyride";
        // The shapes the game lays out well; a window beyond them shows the play area centred
        // in it, and the game sees only the play area (screen size, touches, drawing).
        PlayArea::Limits playArea;

        // A window of `width` x `height` on the offscreen driver, drawing as fast as it can, with
        // no sound card and no rumble: what tests and benchmarks open.
        static Options Offscreen(int width, int height) {
            Options o;
            o.width = width;
            o.height = height;
            o.offscreen = true;
            o.vsync = false;
            o.maxFrameRate = 0;
            o.audio = false;
            o.haptics = false;
            return o;
        }
    };

    // Opens the window and context and installs the haptics backend into `engine`, which must
    // outlive this; the audio backend follows right after the first frame is presented. Throws
    // std::runtime_error when no window or GL context opens.
    SdlPlatform(Engine& engine, Options options);
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform() override;

    bool PumpEvents(Engine& engine) override;
    float FrameDelta() override;
    void Present(Engine& engine) override;

    // One event, as PumpEvents handles each it takes from SDL's queue.
    void HandleEvent(const SDL_Event& event);

    // Takes over the drawing; null goes back to the clear colour alone. Create it after this
    // platform (the GL context must be current) and from gl().
    void SetRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
    const GlFunctions& gl() const { return gl_; }

    // Saves the next presented frame as a PNG at `path`.
    void RequestScreenshot(std::string path) { pendingShot_ = std::move(path); }
    // Why the last screenshot failed; empty after a success.
    const std::string& screenshotError() const { return screenshotError_; }
    const std::string& lastScreenshot() const { return lastShot_; }

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // The game is idle: the window lost its focus or was minimised.
    bool paused() const { return !focused_ || minimized_; }
    bool quitRequested() const { return quit_; }
    int drawableWidth() const { return pixelWidth_; }
    int drawableHeight() const { return pixelHeight_; }
    // Where in the window the game is drawn and touched, in drawable pixels.
    const PlayArea& playArea() const { return playArea_; }
    std::uint32_t windowId() const { return SDL_GetWindowID(window_); }
    long long presentedFrames() const { return presented_; }

private:
    void OpenWindow();
    bool TryContext(bool es);
    void StartAudio();
    void UpdateSizes();
    bool CoverDisplay(bool on);
    void SetFocus(bool focused);
    void SaveScreenshot();
    void HoldFrameRate();
    float NominalDelta() const;
    int FrameRateCap() const;
    void ApplyScreenSaver();

    Engine& engine_;
    Options options_;
    std::chrono::steady_clock::time_point openedAt_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlFunctions gl_;
    std::unique_ptr<Renderer> renderer_;
    SdlInput input_;
    // Owned by engine.haptics; kept to step its patterns and hand it controller events.
    SdlHapticsBackend* haptics_ = nullptr;
    const AudioBackend* audio_ = nullptr;  // the one installed, so others' are left alone
    bool fullscreen_ = false;
    // An X display no window manager looks after: full screen is done by hand (CoverDisplay).
    bool noWindowManager_ = false;
    SDL_Rect windowed_{};  // where the window was before it covered the display
    bool focused_ = true;
    bool minimized_ = false;
    bool quit_ = false;
    bool resumed_ = false;
    bool screenSaverOff_ = false;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    PlayArea playArea_;
    std::uint64_t lastFrame_ = 0;  // performance counter at the last FrameDelta
    std::uint64_t nextFrame_ = 0;  // when the frame cap lets the next frame begin
    long long presented_ = 0;
    // The last presented frame's fence: the next Present waits for it (a second at most).
    static constexpr GLuint64 kFrameWaitNs = 1'000'000'000;
    GLsync frameFence_ = nullptr;
    std::string pendingShot_;
    std::string screenshotError_;
    std::string lastShot_;
};

}  // namespace engine
