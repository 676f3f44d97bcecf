/*
 * Runs the SDL platform layer with a real but offscreen window and checks what reaches the engine
 * and the screen: drawable size, touch positions, frame times, pixels and sound. Offscreen owns an
 * engine and a platform built on it, and its Frame() keeps the order of a frame: pump events, step
 * the engine, present. Some tests hand events straight to HandleEvent, while those about idling
 * and quitting push them onto SDL's queue, where RunFrames meets them. Pixel checks request a
 * screenshot before a frame, then read the PNG back with its top row first.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "common/TempDir.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Engine.h"
#include "engine/platform/sdl/SdlAudioBackend.h"
#include "engine/platform/sdl/SdlPlatform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The zeroed event leaves every field not set here at 0. SDL stores the window event's kind in a
// Uint8, hence the narrowing cast.
SDL_Event WindowEvent(Uint32 windowId, SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = static_cast<Uint8>(what);
    return e;
}

// Coordinates are window coordinates with y down. The mouse id stays 0 from the zeroed event, so
// the press does not look like one SDL made up from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// An offscreen window of the test's size with neither sound nor rumble, on an engine.
struct Offscreen {
    // Declared before the platform, which is built on it: members are destroyed in reverse order,
    // so the engine outlives the platform.
    Engine engine{Engine::Options{}};
    std::unique_ptr<SdlPlatform> platform;

    // With the default limits the tests here see the whole window as the screen, even a landscape
    // 64x32 one.
    explicit Offscreen(int width = 270, int height = 480, bool audio = false,
                       PlayArea::Limits playArea = {}) {
        SdlPlatform::Options o;
        o.width = width;
        o.height = height;
        o.playArea = playArea;
        o.offscreen = true;
        o.audio = audio;
        o.haptics = false;
        o.maxFrameRate = 0;
        platform = std::make_unique<SdlPlatform>(engine, o);
    }
    // A failed ASSERT returns from this function only, not from the calling test: the failure is
    // recorded, and the step and the present are skipped.
    void Frame() {
        ASSERT_TRUE(platform->PumpEvents(engine));
        engine.Step(platform->FrameDelta());
        platform->Present(engine);
    }
};

// Paints the bottom `rows` of the frame red, noting the size it was asked to draw.
class BottomStripe : public Renderer {
public:
    // Keeps a reference to the platform's GL functions, so a stripe must not draw after its
    // platform is gone.
    BottomStripe(const GlFunctions& gl, int rows) : gl_(gl), rows_(rows) {}
    void Render(Engine&, int width, int height) override {
        seenWidth = width;
        seenHeight = height;
        gl_.Enable(GL_SCISSOR_TEST);
        // A GL clear ignores the viewport but obeys the scissor box, so the box alone confines the
        // red. It counts from the bottom left of the window, which is why the play area's origin
        // is added. The test is switched off again afterwards, or later clears would stay cut to
        // the stripe.
        gl_.Scissor(originX(), originY(), width, rows_);
        gl_.ClearColor(1, 0, 0, 1);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
        gl_.Disable(GL_SCISSOR_TEST);
    }
    // Both stay 0 until the first Render, so a renderer that was never called fails the size
    // checks.
    int seenWidth = 0;
    int seenHeight = 0;

private:
    const GlFunctions& gl_;
    int rows_;
};

}  // namespace

TEST(SdlPlatform, OpensAnEsContextAndReportsTheDrawableSize) {
    Offscreen w(270, 480);
    EXPECT_TRUE(w.platform->gl().es());
    // Folds the version into one number: 3.0 gives 30 and 3.2 gives 32, so anything from ES 3.0 up
    // passes.
    EXPECT_GE(w.platform->gl().majorVersion() * 10 + w.platform->gl().minorVersion(), 30);
    EXPECT_EQ(w.engine.input.screenWidth(), 270);
    EXPECT_EQ(w.engine.input.screenHeight(), 480);
}

TEST(SdlPlatform, ResizeUpdatesTheScreenSizeAndTouchMapping) {
    Offscreen w(270, 480);
    SDL_Window* window = SDL_GetWindowFromID(w.platform->windowId());
    SDL_SetWindowSize(window, 300, 600);
    // Handed over directly because this test never pumps SDL's queue.
    w.platform->HandleEvent(WindowEvent(w.platform->windowId(), SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_EQ(w.engine.input.screenWidth(), 300);
    EXPECT_EQ(w.engine.input.screenHeight(), 600);
    w.platform->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 30, 150));
    w.engine.Step(0.02f);
    // 150 down from the top of a 600 high window is 600 - 150 = 450 up; a mapping still using the
    // old height of 480 would give 330.
    EXPECT_EQ(w.engine.input.GetTouch(0).position, Vector2(30, 450));
}

TEST(SdlPlatform, RendererDrawsBetweenClearAndSwapAndScreenshotsAreUpright) {
    const testutil::TempDir shots("joyride-sdl-platform");
    const fs::path file = shots.path() / "joyride-sdl-platform-shot.png";
    Offscreen w(64, 32);
    auto stripe = std::make_unique<BottomStripe>(w.platform->gl(), 8);
    // Taken before the move: the platform owns the renderer from SetRenderer on, and this
    // reference is the test's only way to it.
    BottomStripe& seen = *stripe;
    w.platform->SetRenderer(std::move(stripe));
    w.platform->RequestScreenshot(file.string());
    w.Frame();
    EXPECT_EQ(seen.seenWidth, 64);
    EXPECT_EQ(seen.seenHeight, 32);
    ASSERT_EQ(w.platform->lastScreenshot(), file.string()) << w.platform->screenshotError();

    int width = 0, height = 0, channels = 0;
    // The last argument forces three bytes per pixel whatever the PNG holds, which the index below
    // relies on.
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 32);
    auto pixel = [&](int x, int y) {  // y from the top of the image
        // Rows follow each other without padding: pixel (63, 31) of the 64 wide image starts at
        // byte (31 * 64 + 63) * 3 = 6141, the last three of 6144.
        const unsigned char* p = pixels + (y * width + x) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const Color c = SdlPlatform::kClearColor;
    const std::array<int, 3> clear = {static_cast<int>(c.r * 255 + 0.5f),
                                      static_cast<int>(c.g * 255 + 0.5f),
                                      static_cast<int>(c.b * 255 + 0.5f)};
    for (const int x : {0, 63}) {
        // The 8 painted rows at the bottom are image rows 24 to 31, so rows 0 to 23 must show the
        // clear colour. An upside-down image would have its red at the top.
        for (int y = 0; y < 24; ++y) {
            const auto p = pixel(x, y);
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(p[k], clear[k], 1) << x << "," << y;
        }
        EXPECT_EQ(pixel(x, 24), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(pixel(x, 31), (std::array<int, 3>{255, 0, 0}));
    }
    stbi_image_free(pixels);
    fs::remove(file);
}

// A landscape window shows the portrait play area centred at full height: the game measures,
// draws and is touched in the play area only, and the rest of the window is a quiet backdrop.
TEST(SdlPlatform, AWindowWiderThanThePlayAreaShowsItCentredWithABackdropBeside) {
    const testutil::TempDir shots("joyride-sdl-play-area");
    const fs::path file = shots.path() / "play-area.png";
    // 720 / 500 is wider than the 3:4 limit, so the play area is 500 * 3 / 4 = 375 wide, and (720
    // - 375) / 2 = 172.5 becomes a left edge of 172.
    Offscreen w(720, 500, false, {3.0f / 4, 9.0f / 21});
    EXPECT_EQ(w.platform->playArea(), (PlayArea{172, 0, 375, 500}));
    EXPECT_EQ(w.engine.input.screenWidth(), 375);
    EXPECT_EQ(w.engine.input.screenHeight(), 500);

    // A click in the play area lands at its place there; one on the backdrop is no touch.
    w.platform->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 172 + 30, 100));
    w.engine.Step(0.02f);
    ASSERT_EQ(w.engine.input.touchCount(), 1);
    EXPECT_EQ(w.engine.input.GetTouch(0).position, Vector2(30, 400));
    w.platform->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 172 + 30, 100));
    w.engine.Step(0.02f);
    // The first step after the lift reports the touch as ended; the second clears it, so the loop
    // below starts from a count of 0.
    w.engine.Step(0.02f);
    // One spot on each side: 40 is left of 172, and 700 is right of 547, the first column past the
    // play area.
    for (const int x : {40, 700}) {
        w.platform->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, x, 100));
        w.engine.Step(0.02f);
        EXPECT_EQ(w.engine.input.touchCount(), 0) << x;
        EXPECT_FALSE(w.engine.input.GetMouseButtonDown(0)) << x;
        w.platform->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, x, 100));
        w.engine.Step(0.02f);
        EXPECT_FALSE(w.engine.input.GetMouseButtonUp(0)) << x;
    }

    auto stripe = std::make_unique<BottomStripe>(w.platform->gl(), 8);
    BottomStripe& seen = *stripe;
    w.platform->SetRenderer(std::move(stripe));
    w.platform->RequestScreenshot(file.string());
    w.Frame();
    EXPECT_EQ(seen.seenWidth, 375);
    EXPECT_EQ(seen.seenHeight, 500);
    ASSERT_EQ(w.platform->lastScreenshot(), file.string()) << w.platform->screenshotError();
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, 720);            // the whole window
    auto pixel = [&](int x, int y) {  // y from the top of the image
        const unsigned char* p = pixels + (y * width + x) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto rgb = [](Color c) {
        return std::array<int, 3>{static_cast<int>(c.r * 255 + 0.5f),
                                  static_cast<int>(c.g * 255 + 0.5f),
                                  static_cast<int>(c.b * 255 + 0.5f)};
    };
    // Allows one level of difference per channel for rounding between the float colour and the
    // stored byte.
    auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        for (int k = 0; k < 3; ++k) {
            if (std::abs(a[k] - b[k]) > 1)
                return false;
        }
        return true;
    };
    const auto backdrop = rgb(SdlPlatform::kBackdropColor);
    const auto clear = rgb(SdlPlatform::kClearColor);
    // The first and last columns of each backdrop strip: 0 to 171, and 172 + 375 = 547 to 719.
    for (const int x : {0, 171, 547, 719}) {
        EXPECT_TRUE(near(pixel(x, 10), backdrop)) << x;
        EXPECT_TRUE(near(pixel(x, 499), backdrop)) << x;  // the stripe stays in the play area
    }
    for (const int x : {172, 360, 546}) {
        EXPECT_TRUE(near(pixel(x, 10), clear)) << x;
        EXPECT_EQ(pixel(x, 499), (std::array<int, 3>{255, 0, 0})) << x;
        // The stripe covers rows 492 to 499, so 491 is the last row above it.
        EXPECT_TRUE(near(pixel(x, 491), clear)) << x;
    }
    stbi_image_free(pixels);

    // A new window size (F11, a window manager's resize) lays the game out afresh.
    SDL_SetWindowSize(SDL_GetWindowFromID(w.platform->windowId()), 600, 1000);
    w.platform->HandleEvent(WindowEvent(w.platform->windowId(), SDL_WINDOWEVENT_SIZE_CHANGED));
    // 600 / 1000 = 0.6 lies between 9:21 and 3:4, so the play area fills the window.
    EXPECT_EQ(w.platform->playArea(), (PlayArea{0, 0, 600, 1000}));
    EXPECT_EQ(w.engine.input.screenWidth(), 600);
    w.Frame();
    EXPECT_EQ(seen.seenWidth, 600);
    EXPECT_EQ(seen.seenHeight, 1000);
}

TEST(SdlPlatform, FocusLossIdlesTheFrameLoopUntilFocusReturns) {
    Offscreen w;
    w.Frame();
    w.platform->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    w.Frame();
    ASSERT_EQ(w.engine.input.GetTouch(0).phase, TouchPhase::Began);

    const Uint32 id = w.platform->windowId();
    SDL_Event lost = WindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);
    // Queued rather than handled at once, so that the loss is met by the event pump inside
    // RunFrames.
    SDL_PushEvent(&lost);
    constexpr auto kAway = std::chrono::milliseconds(300);
    // The focus has to come back from another thread, as this one is held up in RunFrames
    // meanwhile. SDL allows events to be pushed from any thread.
    std::thread back([id, kAway] {
        std::this_thread::sleep_for(kAway);
        SDL_Event gained = WindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);
        SDL_PushEvent(&gained);
    });
    const auto start = std::chrono::steady_clock::now();
    const long long frames = RunFrames(w.engine, *w.platform, 1);
    const auto away = std::chrono::steady_clock::now() - start;
    back.join();

    EXPECT_EQ(frames, 1);
    EXPECT_GE(away, kAway);  // the one frame waited for the focus
    EXPECT_FALSE(w.platform->paused());
    // Two frames before the loss and one after it: the wait itself counts as none.
    EXPECT_EQ(w.engine.time.frameCount(), 3);
    EXPECT_LT(w.engine.time.unscaledDeltaTime(), 0.1f);  // the time away is not a long frame
    EXPECT_EQ(w.engine.time.timeScale(), 1.0f);
    // No button-up was ever sent; losing the focus is what ended the touch.
    EXPECT_EQ(w.engine.input.GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(SdlPlatform, QuitsOnWindowCloseOrQuitRequest) {
    for (const bool viaWindow : {true, false}) {
        Offscreen w;
        SDL_Event e{};
        if (viaWindow)
            e = WindowEvent(w.platform->windowId(), SDL_WINDOWEVENT_CLOSE);
        else
            e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        // The quit is seen before the first of the ten allowed frames, so none is counted.
        EXPECT_EQ(RunFrames(w.engine, *w.platform, 10), 0) << viaWindow;
    }
}

TEST(SdlPlatform, FramesLastTheMeasuredTimeOrTheFixedDelta) {
    Offscreen w;
    w.Frame();
    EXPECT_FLOAT_EQ(w.engine.time.unscaledDeltaTime(), 1.0f / 60);  // the first frame: nominal
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    w.Frame();
    // Only a lower bound, since a busy machine may sleep longer than asked.
    EXPECT_GE(w.engine.time.unscaledDeltaTime(), 0.05f);

    Engine engine{Engine::Options{}};
    // The first window closes before the second platform is built. From here on w.platform is
    // null, so w.Frame() must not be called.
    w.platform.reset();
    SdlPlatform::Options o;
    o.offscreen = true;
    o.audio = false;
    o.haptics = false;
    o.fixedDelta = 0.25f;
    SdlPlatform fixed(engine, o);
    // A measured delta would show this pause as about 0.02 in the first call and next to nothing
    // in the second.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fixed.FrameDelta(), 0.25f);
    EXPECT_EQ(fixed.FrameDelta(), 0.25f);
}

TEST(SdlPlatform, SoundGoesToTheAudioDevice) {
    // Must be set before SDL opens its audio; the dummy driver needs no sound hardware. The
    // setting stays for the rest of the process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Offscreen w(64, 64, true);
    EXPECT_EQ(dynamic_cast<SdlAudioBackend*>(&w.engine.audio.backend()), nullptr);
    w.Frame();  // the device opens once the first frame is out
    auto* backend = dynamic_cast<SdlAudioBackend*>(&w.engine.audio.backend());
    ASSERT_NE(backend, nullptr);
    const AudioFormat format = backend->format();
    EXPECT_GT(format.sampleRate, 0);
    EXPECT_EQ(format.channels, 2);
    // A quarter second of a constant signal: the device callback drains it at its own pace.
    std::vector<float> quarter(static_cast<std::size_t>(format.sampleRate / 4 * 2), 0.5f);
    // Samples are interleaved: at 48000 Hz the buffer holds 48000 / 4 * 2 = 24000 floats, which is
    // 12000 stereo frames.
    backend->Submit(quarter);
    const std::size_t queued = backend->stream().bufferedFrames();
    EXPECT_GT(queued, 0u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Ends at the first sign of draining; the deadline keeps a device that never calls back from
    // hanging the test.
    while (backend->stream().bufferedFrames() >= queued &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_LT(backend->stream().bufferedFrames(), queued);
    // Destroying the platform takes its backend out of the engine, so the pointer above must not
    // be used after this.
    w.platform.reset();
    EXPECT_EQ(dynamic_cast<SdlAudioBackend*>(&w.engine.audio.backend()), nullptr);
}
