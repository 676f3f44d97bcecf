/*
 * Joins one canvas to the engine: browser events come in through callbacks, and frames go out
 * through Present. The callbacks carry the object as a plain pointer, so it must stay alive until
 * its destructor has removed them. Context and visibility handlers mostly set flags that the frame
 * calls act on later, such as a renderer rebuild asked for in OnContextRestored and done in
 * PumpEvents. The canvas size is measured once per frame and then shared by drawing and pointer
 * mapping.
 */
#include "engine/platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "engine/platform/web/OpenAlAudioBackend.h"
#include "engine/platform/web/WebGlProcs.h"
#include "engine/platform/web/WebHapticsBackend.h"

// The page's side of the platform. Pointer events (mouse, touch and pen alike) go to the game;
// the page itself must never scroll, zoom, select or open a menu under a finger. The first
// pointer down owns the touch until it lifts, is cancelled or loses its capture. The first
// lift is the first moment a browser lets a page start sound or vibrate, and on a phone the
// moment to ask for the full screen held upright (refused quietly where not allowed).
// clang-format off
EM_JS(void, joyride_web_listen, (void* self, const char* selector), {
    const canvas = document.querySelector(UTF8ToString(selector));
    let owner = null;
    const send = (kind, e) => {
        const r = canvas.getBoundingClientRect();
        Module._joyride_web_pointer(self, kind, e.clientX - r.left, e.clientY - r.top,
                                    r.width, r.height);
    };
    const phone = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
    let firstLift = true;
    const handlers = {
        pointerdown: e => {
            e.preventDefault();
            if (owner !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
            owner = e.pointerId;
            try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
            send(0, e);
        },
        pointermove: e => { if (e.pointerId === owner) { e.preventDefault(); send(1, e); } },
        pointerup: e => {
            e.preventDefault();
            if (firstLift && phone) {
                const root = document.documentElement;
                const full = root.requestFullscreen ? root.requestFullscreen() : null;
                // The method may be missing, and older browsers return no promise from it, so the
                // chain starts only when there is one.
                if (full) {
                    // Browsers generally grant an orientation lock only in full screen, so it
                    // waits for the promise; the catch at the end swallows a refusal of either.
                    full.then(() => screen.orientation && screen.orientation.lock
                                         ? screen.orientation.lock("portrait") : null)
                        .catch(() => {});
                }
            }
            firstLift = false;
            if (e.pointerId !== owner) return;
            owner = null;
            send(2, e);
        },
        pointercancel: e => { if (e.pointerId === owner) { owner = null; send(3, e); } },
        lostpointercapture: e => { if (e.pointerId === owner) { owner = null; send(3, e); } },
        contextmenu: e => e.preventDefault(),
        touchstart: e => e.preventDefault(),
        touchmove: e => e.preventDefault(),
        gesturestart: e => e.preventDefault(),
        selectstart: e => e.preventDefault(),
    };
    for (const name in handlers) canvas.addEventListener(name, handlers[name], {passive: false});
    Module.joyrideListeners = {canvas, handlers};
});

// Removal needs the very function objects that were added, which is why joyride_web_listen keeps
// them with their canvas. Clearing the record makes a second call do nothing.
EM_JS(void, joyride_web_unlisten, (), {
    const l = Module.joyrideListeners;
    if (!l) return;
    for (const name in l.handlers) l.canvas.removeEventListener(name, l.handlers[name]);
    Module.joyrideListeners = null;
});

// A line over the canvas (the page's #status element); empty hides it.
EM_JS(void, joyride_web_status, (const char* text), {
    const el = document.getElementById("status");
    if (!el) return;
    const t = UTF8ToString(text);
    el.textContent = t;
    el.hidden = t.length === 0;
});

// Puts a named point on the browser's performance timeline, and does nothing where that interface
// is absent.
EM_JS(void, joyride_web_mark, (const char* name), {
    if (window.performance && performance.mark) performance.mark(UTF8ToString(name));
});
// clang-format on

extern "C" {

// Called from JavaScript by its exported name, hence the C linkage and the attribute that keeps it
// through linking. The numbers the listeners send must match PointerKind: 0 down, 1 move, 2 up, 3
// for both a cancel and a lost capture.
EMSCRIPTEN_KEEPALIVE void joyride_web_pointer(void* self, int kind, double x, double y,
                                              double width, double height) {
    static_cast<engine::WebPlatform*>(self)->OnPointer(
        static_cast<engine::WebPlatform::PointerKind>(kind), x, y, width, height);
}

}  // extern "C"

namespace engine {

namespace {

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebPlatform*>(self)->OnVisibility(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
    // A held key repeats, and only its first press counts as back. Other keys return EM_FALSE and
    // keep their default action in the page.
    if (std::strcmp(e->key, "Escape") != 0 || e->repeat)
        return EM_FALSE;
    static_cast<WebPlatform*>(self)->OnBackKey();
    return EM_TRUE;
}

EM_BOOL OnLost(int, const void*, void* self) {
    static_cast<WebPlatform*>(self)->OnContextLost();
    return EM_TRUE;  // the default would give the context up for good
}

EM_BOOL OnRestored(int, const void*, void* self) {
    static_cast<WebPlatform*>(self)->OnContextRestored();
    return EM_TRUE;
}

}  // namespace

// The order matters: the context is created and made current, then the GL functions are loaded,
// then the sizes are set and the renderer is made. Callbacks are registered after that, so the
// throw for a missing context leaves none of them holding this object.
WebPlatform::WebPlatform(Engine& engine, Options options, RendererFactory makeRenderer)
    : engine_(engine), options_(std::move(options)), makeRenderer_(std::move(makeRenderer)) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = EM_FALSE;  // the quality level decides, in the renderer's own targets
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.enableExtensionsByDefault = EM_TRUE;
    const char* canvas = options_.canvas.c_str();
    context_ = static_cast<int>(emscripten_webgl_create_context(canvas, &attrs));
    // Emscripten answers a failed creation with zero or a negative code instead of a handle.
    if (context_ <= 0)
        throw std::runtime_error("this browser gives the page no WebGL 2 context");
    emscripten_webgl_make_context_current(context_);
    gl_.Load(&WebGlProc);
    // Done before the renderer is made, so the factory already finds the canvas at its real size.
    UpdateSizes();
    engine_.log.Info(Format("canvas {}x{}, {}", pixelWidth_, pixelHeight_, gl_.versionText()));
    if (makeRenderer_)
        renderer_ = makeRenderer_(gl_);

    joyride_web_listen(this, canvas);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibilityChange);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, &OnKeyDown);
    emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, &OnLost);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE, &OnRestored);
    // The event reports changes only, so a page opened in a background tab has to be asked for its
    // starting state.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        hidden_ = visibility.hidden != 0;
    if (options_.haptics)
        engine_.haptics.SetBackend(std::make_unique<WebHapticsBackend>());
}

// Events are cut off first, so none reaches a half-destroyed object. The renderer goes before the
// context, because its GL objects can be deleted only while the context exists.
WebPlatform::~WebPlatform() {
    const char* canvas = options_.canvas.c_str();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(canvas, nullptr, EM_FALSE, nullptr);
    joyride_web_unlisten();
    // The engine owns the backend and may have replaced it since, so audio_ is compared by address
    // and not dereferenced. A backend installed by someone else stays.
    if (audio_ && &engine_.audio.backend() == audio_)
        engine_.audio.SetBackend(nullptr);
    renderer_.reset();
    emscripten_webgl_destroy_context(context_);
}

void WebPlatform::UpdateSizes() {
    const char* canvas = options_.canvas.c_str();
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(canvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    // A canvas of 390 by 844 CSS pixels at a ratio of 3 gets 1170 by 2532 pixels. The minimum of 1
    // keeps a collapsed canvas from giving a zero size.
    const int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    // Setting a canvas's size clears it even when the numbers are unchanged, so equal sizes stop
    // here.
    if (w == pixelWidth_ && h == pixelHeight_)
        return;
    emscripten_set_canvas_element_size(canvas, w, h);
    pixelWidth_ = w;
    pixelHeight_ = h;
    playArea_ = PlayArea::Of(w, h, options_.playArea);
    engine_.input.SetScreenSize(playArea_.width, playArea_.height);
}

bool WebPlatform::FrameDue(double nowMs) {
    if (paused())
        return false;
    // A negative lastDueMs_ means no frame has run yet; a target of zero or less means no limit.
    if (options_.targetFrameRate <= 0 || lastDueMs_ < 0) {
        lastDueMs_ = nowMs;
        return true;
    }
    // A little early still counts: animation frames jitter around the display's period.
    const double period = 1000.0 / options_.targetFrameRate;
    // At a target of 60 the period is 16.67 ms, so a frame is due from 14.67 ms on. A 120 Hz
    // display thus skips the call at 8.33 ms and runs the one at 16.67 ms.
    if (nowMs - lastDueMs_ < period - 2.0)
        return false;
    // Counts from the real time, not from the ideal one, so a long gap is not made up by a burst
    // of frames.
    lastDueMs_ = nowMs;
    return true;
}

// Input has already arrived through the callbacks; what remains is the canvas size and a pending
// rebuild. The rebuild flag is cleared before the factory runs, so a factory that throws is not
// called again until another restore.
bool WebPlatform::PumpEvents(Engine&) {
    UpdateSizes();
    if (rebuildRenderer_ && makeRenderer_) {
        rebuildRenderer_ = false;
        emscripten_webgl_make_context_current(context_);
        // The old renderer's GL objects died with the lost context: deleting them is refused,
        // and those refusals are no fault of the new renderer's.
        renderer_.reset();
        // GL holds errors until they are read and hands out one per call, hence the loop.
        while (gl_.GetError() != GL_NO_ERROR) {
        }
        renderer_ = makeRenderer_(gl_);
        engine_.log.Info("GL context restored");
    }
    return true;
}

float WebPlatform::FrameDelta() {
    const double now = emscripten_get_now();
    const double last = lastFrameMs_;
    // Stored before the resumed check, so the frame after a resumed one is measured from here and
    // not from before the gap.
    lastFrameMs_ = now;
    // The first frame and the first after the page was away count as one ordinary frame.
    if (resumed_) {
        resumed_ = false;
        return 1.0f / static_cast<float>(std::max(options_.targetFrameRate, 1));
    }
    return static_cast<float>((now - last) / 1000.0);
}

void WebPlatform::Present(Engine& engine) {
    // The browser says a context is lost only later, in an event: until then it draws nothing.
    if (contextLost_ || emscripten_is_webgl_context_lost(context_))
        return;
    // Framebuffer 0 is the canvas; the previous frame may have left another one bound.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, pixelWidth_, pixelHeight_);
    // Beside a play area narrower (or shorter) than the canvas, a calmer, darker blue.
    const bool inset = !playArea_.Fills(pixelWidth_, pixelHeight_);
    // The clear is left out only when the renderer does its own and the play area fills the
    // canvas. With an inset, the margins lie outside the viewport given to the renderer.
    if (!renderer_ || !renderer_->ClearsWindow() || inset) {
        // A clear obeys the scissor box and the write masks, so settings left from the last frame
        // could keep part of the canvas from being cleared.
        gl_.Disable(GL_SCISSOR_TEST);
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl_.DepthMask(GL_TRUE);
        if (inset)
            gl_.ClearColor(0.018f, 0.024f, 0.055f, 1.0f);
        else
            gl_.ClearColor(0.035f, 0.05f, 0.12f, 1.0f);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    if (renderer_) {
        gl_.Viewport(playArea_.x, playArea_.y, playArea_.width, playArea_.height);
        renderer_->SetOrigin(playArea_.x, playArea_.y);
        renderer_->Render(engine, playArea_.width, playArea_.height);
    }
    // Frames skipped for a lost context returned earlier and are not counted, so the mark falls on
    // the first one really presented.
    if (++presented_ == 1)
        joyride_web_mark("joyride-first-frame");
}

void WebPlatform::OnPointer(PointerKind kind, double cssX, double cssY, double cssWidth,
                            double cssHeight) {
    // With 400 CSS pixels backed by 1200, sx is 3 and a press 100 from the left lands at 300, less
    // the play area's x. Height is flipped too: 200 down on a canvas of 800 backed by 2400 gives
    // 2400 - 600 = 1800 from the bottom.
    const float sx = cssWidth > 0 ? static_cast<float>(pixelWidth_ / cssWidth) : 1.0f;
    const float sy = cssHeight > 0 ? static_cast<float>(pixelHeight_ / cssHeight) : 1.0f;
    // Pixels of the play area from its bottom-left, as the engine measures.
    const Vector2 at{static_cast<float>(cssX) * sx - static_cast<float>(playArea_.x),
                     static_cast<float>(pixelHeight_) - static_cast<float>(cssY) * sy -
                         static_cast<float>(playArea_.y)};
    switch (kind) {
        case PointerKind::Down:
            // A press beside the play area is not the game's.
            if (at.x < 0 || at.y < 0 || at.x > static_cast<float>(playArea_.width) ||
                at.y > static_cast<float>(playArea_.height))
                break;
            // Set only for an accepted press, so the moves and the lift of one that began in the
            // margin never reach the game. A drag that began inside goes on reporting when it
            // leaves the area.
            pressed_ = true;
            engine_.input.PointerDown(at);
            break;
        case PointerKind::Move:
            if (pressed_)
                engine_.input.PointerMove(at);
            break;
        case PointerKind::Up:
            if (pressed_)
                engine_.input.PointerUp(at);
            pressed_ = false;
            // Outside the pressed_ test, so a lift beside the play area can start the sound too.
            if (!audioTried_ && options_.audio)
                StartAudio();
            break;
        case PointerKind::Cancel:
            if (pressed_)
                engine_.input.PointerCancel();
            pressed_ = false;
            break;
    }
}

void WebPlatform::StartAudio() {
    // Set before the attempt, so a failure is not tried again at each later lift.
    audioTried_ = true;
    try {
        auto backend = std::make_unique<OpenAlAudioBackend>();
        // The address and the format are taken before the move, which leaves backend empty.
        audio_ = backend.get();
        const AudioFormat format = backend->format();
        engine_.audio.SetBackend(std::move(backend));
        engine_.log.Info(Format("audio {} Hz, {} channels", format.sampleRate, format.channels));
    } catch (const std::exception& e) {
        // The backend's constructor throws without a device or a context; the game then goes on
        // without it.
        engine_.log.Warning(Format("no audio ({}): playing silently", e.what()));
    }
}

void WebPlatform::OnBackKey() {
    engine_.input.BackKey();
}

void WebPlatform::OnVisibility(bool hidden) {
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    // A hidden page may never hear of the finger's lift, so the touch ends here. With pressed_
    // cleared, a lift that does arrive later is not passed on.
    if (hidden && pressed_) {
        engine_.input.PointerCancel();
        pressed_ = false;
    }
    if (!hidden)
        resumed_ = true;
}

void WebPlatform::OnContextLost() {
    contextLost_ = true;
    joyride_web_status("The graphics were lost. Waiting for the browser to give them back...");
}

void WebPlatform::OnContextRestored() {
    // This ends the pause, unless the page is hidden, so FrameDue lets a frame run again; its
    // PumpEvents replaces the renderer before Present uses it.
    contextLost_ = false;
    rebuildRenderer_ = true;
    resumed_ = true;
    joyride_web_status("");
}

}  // namespace engine
