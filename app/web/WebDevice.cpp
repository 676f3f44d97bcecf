/*
 * Asks the browser about its screen, memory and pointer, then turns the answers into a quality
 * level and drawing resolution. Script fills an integer array, QueryWebDevice copies it into a
 * WebDevice, and ApplyWebDevice works from that struct alone, so the query comes first. The frame
 * rate is chosen here but only logged; the caller has to pass it on.
 */
#include "app/web/WebDevice.h"

#include <emscripten/emscripten.h>

#include "engine/base/Format.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "game/util/PhoneQuality.h"

// clang-format off
EM_JS(void, joyride_device, (int* out), {
    const ratio = window.devicePixelRatio || 1;
    const portrait = window.innerHeight >= window.innerWidth;
    const a = Math.round(screen.width * ratio);
    const b = Math.round(screen.height * ratio);
    const wide = Math.max(a, b);
    const narrow = Math.min(a, b);
    const coarse = !!(window.matchMedia && window.matchMedia("(pointer: coarse)").matches);
    const ua = navigator.userAgent || "";
    const ios = /iPhone|iPad|iPod/.test(ua) || (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1);
    const memory = navigator.deviceMemory;
    HEAP32[(out >> 2) + 0] = portrait ? narrow : wide;
    HEAP32[(out >> 2) + 1] = portrait ? wide : narrow;
    HEAP32[(out >> 2) + 2] = memory ? Math.round(memory * 1024) : 0;
    HEAP32[(out >> 2) + 3] = ios ? 1 : 0;
    HEAP32[(out >> 2) + 4] = coarse || ios ? 1 : 0;
});
// clang-format on

namespace app {

WebDevice QueryWebDevice() {
    // The script writes these slots by index, so size and order must match its HEAP32 lines. A
    // 390x844 portrait screen at ratio 3 gives 1170 and 2532 in the first two.
    int v[5] = {};
    joyride_device(v);
    WebDevice d;
    d.pixelWidth = v[0];
    d.pixelHeight = v[1];
    // Zero means the browser gave no figure; memoryMb then keeps its 2048 default, so
    // PhoneQualityRow is never handed 0.
    d.memoryReported = v[2] > 0;
    if (d.memoryReported)
        d.memoryMb = v[2];
    d.ios = v[3] != 0;
    // The script sets this slot for iOS too, so ios implies phone, which the iOS case nested in
    // ApplyWebDevice's phone branch relies on.
    d.phone = v[4] != 0;
    d.targetFrameRate = d.phone ? 30 : 60;
    return d;
}

void ApplyWebDevice(engine::Engine& engine, const WebDevice& device) {
    // The one place a browser's quality is chosen: phones by the rows of PhoneQualityRow,
    // iPhones and iPads by the iOS default record (the highest level at full resolution),
    // desktop browsers keep the engine's default.
    if (device.phone) {
        const game::PhoneQuality q =
            device.ios
                ? game::PhoneQuality{5, false}
                : game::PhoneQualityRow(device.pixelWidth, device.pixelHeight, device.memoryMb);
        engine.render.quality.SetQualityLevel(q.level);
        // Integer division drops an odd pixel: 1125x2436 halves to 562x1218.
        const int w = q.halfResolution ? device.pixelWidth / 2 : device.pixelWidth;
        const int h = q.halfResolution ? device.pixelHeight / 2 : device.pixelHeight;
        engine.render.quality.SetResolution(w, h, true);
        engine.log.Info(engine::Format("quality level {}, drawing {}x{}", q.level, w, h));
    }
    engine.log.Info(engine::Format(
        "device: {}x{} px, {} MB{}, {}, {} fps", device.pixelWidth, device.pixelHeight,
        device.memoryMb, device.memoryReported ? "" : " (not reported)",
        device.ios ? "iOS" : (device.phone ? "phone" : "desktop"), device.targetFrameRate));
}

}  // namespace app
