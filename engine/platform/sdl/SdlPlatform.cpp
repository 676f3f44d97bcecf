#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Format.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/ScreenshotWriter.h"
#include "engine/platform/sdl/SdlAudioBackend.h"
#include "engine/platform/sdl/SdlHapticsBackend.h"
#include "engine/platform/sdl/X11WindowManager.h"

namespace engine {

namespace {

std::runtime_error SdlError(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
constexpr bool kLeakChecked = __has_feature(address_sanitizer);
#else
constexpr bool kLeakChecked = false;
#endif

// Sends what is written to stderr into a temporary file until Restore (or destruction), which
// puts stderr back and returns the text (at most 16 KiB of it).
class StderrAside {
public:
    StderrAside() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? dup(STDERR_FILENO) : -1;
        if (saved_ >= 0 && dup2(fileno(file_), STDERR_FILENO) < 0) {
            close(saved_);
            saved_ = -1;
        }
    }
    StderrAside(const StderrAside&) = delete;
    StderrAside& operator=(const StderrAside&) = delete;
    ~StderrAside() {
        Restore();
        if (file_)
            std::fclose(file_);
    }

    std::string Restore() {
        std::string text;
        if (saved_ < 0)
            return text;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        std::rewind(file_);
        char buffer[512];
        std::size_t n = 0;
        while (text.size() < kMaxText && (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
            text.append(buffer, n);
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

private:
    static constexpr std::size_t kMaxText = 16384;
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

}  // namespace

// Under the leak checker the GL driver stays loaded to the end: Mesa keeps allocations in its
// globals, which read as leaks once SDL unloads it, and nothing can name an unloaded module. What
// is left is SDL's own record of the library. (The checker alone calls this.)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\n";
}

SdlPlatform::SdlPlatform(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)), openedAt_(std::chrono::steady_clock::now()) {
    if (options_.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (options_.haptics)
        systems |= SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(systems) != 0)
        throw SdlError("cannot start SDL");
    if (kLeakChecked)
        SDL_GL_LoadLibrary(nullptr);  // one load more than SDL undoes: see above
    try {
        OpenWindow();
    } catch (...) {
        if (context_)
            SDL_GL_DeleteContext(context_);
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_Quit();
        throw;
    }
    engine_.log.Debug(Format("window {}x{} on {}, {}", pixelWidth_, pixelHeight_,
                             SDL_GetCurrentVideoDriver(), gl_.versionText()));
    engine_.application.platform = RuntimePlatform::Desktop;
    engine_.application.systemMemorySize = SDL_GetSystemRAM();
    // SDL turns the screen saver off for any window; it stays off only if the game asks.
    screenSaverOff_ = !SDL_IsScreenSaverEnabled();
    ApplyScreenSaver();
    if (options_.haptics) {
        auto haptics = std::make_unique<SdlHapticsBackend>();
        haptics_ = haptics.get();
        engine_.haptics.SetBackend(std::move(haptics));
    }
}

SdlPlatform::~SdlPlatform() {
    // The backends live in the engine, which outlives this, but their devices die with SDL.
    if (audio_ && &engine_.audio.backend() == audio_)
        engine_.audio.SetBackend(nullptr);
    if (haptics_ && &engine_.haptics.backend() == haptics_)
        engine_.haptics.SetBackend(nullptr);
    renderer_.reset();  // its GL objects go while the context is still there
    if (frameFence_)
        gl_.DeleteSync(frameFence_);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlPlatform::OpenWindow() {
    // ES 3.0 first, the dialect everything is written in; desktop 3.3 core where ES is missing.
    const bool opened = (!options_.desktopGl && TryContext(true)) || TryContext(false);
    if (!opened)
        throw SdlError("no window with a GL ES 3.0 or GL 3.3 context");
    if (options_.vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);  // adaptive vsync is not everywhere
    if (!options_.vsync)
        SDL_GL_SetSwapInterval(0);
    fullscreen_ = options_.fullscreen;
    noWindowManager_ = !options_.offscreen && X11WithoutWindowManager(window_);
    if (noWindowManager_) {
        engine_.log.Debug("no window manager: full screen is the window covering the display");
        if (fullscreen_) {
            SDL_SetWindowFullscreen(window_, 0);
            CoverDisplay(true);
            // SDL has not yet heard of the window's own size back: F11 returns to the asked one.
            windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options_.width, 1), std::max(options_.height, 1)};
        }
    }
    UpdateSizes();
    lastFrame_ = SDL_GetPerformanceCounter();
    nextFrame_ = lastFrame_;
}

bool SdlPlatform::TryContext(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    if (!es)
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The window's pixel format follows the context kind on some systems, so each try gets a
    // fresh window.
    if (window_)
        SDL_DestroyWindow(window_);
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options_.width, 1), std::max(options_.height, 1), flags);
    if (!window_)
        return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_)
        return false;
    try {
        gl_.Load(&SDL_GL_GetProcAddress);
    } catch (const std::exception& e) {
        engine_.log.Warning(e.what());
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        return false;
    }
    return true;
}

void SdlPlatform::StartAudio() {
    // The sound libraries under SDL write their complaints about a missing card straight to
    // stderr; they are kept aside for --verbose.
    StderrAside aside;
    const auto noise = [&] {
        const std::string text = aside.Restore();
        if (!text.empty())
            engine_.log.Debug("while opening the sound device:\n" + text);
    };
    // With no sound card the dummy driver still runs the device side the same way.
    for (const char* driver : {static_cast<const char*>(nullptr), "dummy"}) {
        if (driver)
            SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            continue;
        try {
            auto backend = std::make_unique<SdlAudioBackend>();
            audio_ = backend.get();
            const AudioFormat format = backend->format();
            engine_.audio.SetBackend(std::move(backend));
            noise();
            // No sound card is no fault of the game's: it plays on silently.
            engine_.log.Debug(Format("audio {} Hz, {} channels on {}{}", format.sampleRate,
                                     format.channels, SDL_GetCurrentAudioDriver(),
                                     driver ? " (no sound device found: silent)" : ""));
            return;
        } catch (const std::exception& e) {
            engine_.log.Debug(e.what());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    noise();
    engine_.log.Warning("no audio device: playing silently");
}

bool SdlPlatform::PumpEvents(Engine&) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    if (paused() && !quit_) {
        // Idle until the window is back: no frames run, the game's clock does not move.
        while (paused() && !quit_) {
            if (SDL_WaitEventTimeout(&event, 250))
                HandleEvent(event);
        }
        while (SDL_PollEvent(&event))
            HandleEvent(event);
        resumed_ = true;
    }
    if (haptics_)
        haptics_->Update();
    ApplyScreenSaver();
    return !quit_;
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
    if (input_.Translate(event, engine_.input))
        return;
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // another pixel density, maybe
                    UpdateSizes();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    input_.Cancel(engine_.input);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat)
                break;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
                engine_.input.BackKey();
            else if (event.key.keysym.sym == SDLK_F11)
                SetFullscreen(!fullscreen_);
            else if (event.key.keysym.sym == SDLK_F10 && options_.keepRecording)
                options_.keepRecording();
            else if (event.key.keysym.sym == SDLK_F12)
                RequestScreenshot(
                    ScreenshotWriter::NextPath(options_.screenshotFolder, std::time(nullptr)));
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            if (haptics_)
                haptics_->HandleEvent(event);
            break;
        default:
            break;
    }
}

void SdlPlatform::SetFocus(bool focused) {
    focused_ = focused;
    if (!focused)
        input_.Cancel(engine_.input);
}

void SdlPlatform::SetFullscreen(bool on) {
    if (noWindowManager_) {
        if (on != fullscreen_ && CoverDisplay(on))
            fullscreen_ = on;
        UpdateSizes();
        return;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine_.log.Warning(Format("cannot change full screen: {}", SDL_GetError()));
        return;
    }
    fullscreen_ = on;
    UpdateSizes();
}

bool SdlPlatform::CoverDisplay(bool on) {
    // With no window manager the window's geometry is ours to set, and X applies it at once; the
    // size change then arrives as any other.
    if (on) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0) {
            engine_.log.Warning(Format("cannot change full screen: {}", SDL_GetError()));
            return false;
        }
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, std::max(windowed_.w, 1), std::max(windowed_.h, 1));
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    return true;
}

void SdlPlatform::UpdateSizes() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
    playArea_ = PlayArea::Of(pixelWidth_, pixelHeight_, options_.playArea);
    input_.SetSizes(w, h, pixelWidth_, pixelHeight_, playArea_);
    engine_.input.SetScreenSize(playArea_.width, playArea_.height);
}

int SdlPlatform::FrameRateCap() const {
    if (options_.maxFrameRate <= 0)
        return 0;
    const int target = engine_.application.targetFrameRate;
    return target > 0 ? target : options_.maxFrameRate;
}

void SdlPlatform::ApplyScreenSaver() {
    const bool off = engine_.application.screenNeverSleeps;
    if (off == screenSaverOff_)
        return;
    screenSaverOff_ = off;
    if (off)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

float SdlPlatform::NominalDelta() const {
    const int cap = FrameRateCap();
    return cap > 0 ? 1.0f / static_cast<float>(cap) : 1.0f / 60.0f;
}

float SdlPlatform::FrameDelta() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t last = lastFrame_;
    lastFrame_ = now;
    if (options_.fixedDelta)
        return *options_.fixedDelta;
    // The first frame and the first after an idle spell count as one ordinary frame: the time
    // before them was spent loading or away, not playing.
    if (presented_ == 0 || resumed_) {
        resumed_ = false;
        nextFrame_ = now;
        return NominalDelta();
    }
    return static_cast<float>(static_cast<double>(now - last) /
                              static_cast<double>(SDL_GetPerformanceFrequency()));
}

void SdlPlatform::Present(Engine& engine) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, pixelWidth_, pixelHeight_);
    const bool inset = !playArea_.Fills(pixelWidth_, pixelHeight_);
    if (!renderer_ || !renderer_->ClearsWindow() || inset) {
        // The renderer's last state must not mask the clear.
        gl_.Disable(GL_SCISSOR_TEST);
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl_.DepthMask(GL_TRUE);
        const Color c = inset ? kBackdropColor : kClearColor;
        gl_.ClearColor(c.r, c.g, c.b, c.a);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (inset && (!renderer_ || !renderer_->ClearsWindow())) {
            gl_.Enable(GL_SCISSOR_TEST);
            gl_.Scissor(playArea_.x, playArea_.y, playArea_.width, playArea_.height);
            gl_.ClearColor(kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
            gl_.Clear(GL_COLOR_BUFFER_BIT);
            gl_.Disable(GL_SCISSOR_TEST);
        }
    }
    if (renderer_) {
        gl_.Viewport(playArea_.x, playArea_.y, playArea_.width, playArea_.height);
        renderer_->SetOrigin(playArea_.x, playArea_.y);
        renderer_->Render(engine, playArea_.width, playArea_.height);
    }
    if (!pendingShot_.empty())
        SaveScreenshot();
    SDL_GL_SwapWindow(window_);
    // At most one frame drawing behind the one being made: without a display to wait for (the
    // offscreen driver, no vsync), a software rasterizer would queue frame after frame and
    // hold every queued frame's memory, hundreds of megabytes within seconds.
    if (frameFence_) {
        gl_.ClientWaitSync(frameFence_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
        gl_.DeleteSync(frameFence_);
    }
    frameFence_ = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (++presented_ == 1) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - openedAt_);
        engine_.log.Debug(
            Format("first frame presented {} ms after the window was asked for", ms.count()));
        // Finding a sound card can take a tenth of a second; the first frame does not wait for
        // it, and the time it takes is not counted as a frame. Until then voices advance by the
        // clock, so nothing started on the first frame is lost.
        if (options_.audio) {
            StartAudio();
            resumed_ = true;
        }
    }
    HoldFrameRate();
}

void SdlPlatform::SaveScreenshot() {
    const std::string path = std::move(pendingShot_);
    pendingShot_.clear();
    const ScreenshotWriter::Image image =
        ScreenshotWriter::ReadBack(gl_, pixelWidth_, pixelHeight_);
    screenshotError_.clear();
    if (!ScreenshotWriter::WritePng(path, image, screenshotError_)) {
        engine_.log.Error(Format("screenshot failed: {}", screenshotError_));
        return;
    }
    lastShot_ = path;
    engine_.log.Info(Format("screenshot saved to {}", path));
}

void SdlPlatform::HoldFrameRate() {
    const int cap = FrameRateCap();
    if (options_.fixedDelta || cap <= 0)
        return;
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    const std::uint64_t period = freq / static_cast<std::uint64_t>(cap);
    const std::uint64_t now = SDL_GetPerformanceCounter();
    nextFrame_ += period;
    // More than a frame behind (a slow frame, or vsync already waited): count afresh from now
    // rather than rushing to catch up.
    if (nextFrame_ + period < now)
        nextFrame_ = now;
    if (nextFrame_ <= now)
        return;
    const std::uint64_t wait = nextFrame_ - now;
    const auto ms = static_cast<Uint32>(wait * 1000 / freq);
    if (ms > 0)
        SDL_Delay(ms);
}

}  // namespace engine
