/*
 * Applies the device's start-up settings when the component awakes. The frame rate and the
 * screen-awake flag are set on each Awake, while the quality choice runs only if the application's
 * qualityChosen flag is still unset. SetQuality then branches on the platform and passes a level
 * and a full or halved screen size to the renderer.
 */
#include "game/util/DeviceManager.h"

#include "engine/base/Format.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "game/util/PhoneQuality.h"

namespace game {

void DeviceManager::Awake() {
    engine::Application& app = engine().application;
    if (targetFPS == 0)
        targetFPS = 30;
    if (screenNeverSleep)
        app.screenNeverSleeps = true;
    // Desktop players get the smoother target of a monitor.
    if (app.platform == engine::RuntimePlatform::Desktop)
        targetFPS = 60;
    app.targetFrameRate = targetFPS;
    // The flag lives in the application, not in this component, so a later DeviceManager keeps the
    // quality already chosen.
    if (app.qualityChosen)
        return;
    SetQuality();
}

bool DeviceManager::hasRun() const {
    return engine().application.qualityChosen;
}

void DeviceManager::SetQuality() {
    engine::Application& app = engine().application;
    // Set before the platform is looked at, so platforms without a case below count as chosen too.
    // A direct call to SetQuality does not check the flag and chooses again.
    app.qualityChosen = true;
    switch (app.platform) {
        case engine::RuntimePlatform::Android: {
            const engine::Resolution screen = engine().render.screen();
            // The phone table is shared with the browser build, which asks it directly.
            const PhoneQuality choice =
                PhoneQualityRow(screen.width, screen.height, app.systemMemorySize);
            SetQualityLevel(choice.level);
            if (choice.halfResolution)
                SetHalfRes();
            else
                SetFullRes();
            engine().log.Debug(engine::Format("Current System Memory: {}", app.systemMemorySize));
            break;
        }
        case engine::RuntimePlatform::IPhone:
            if (defaultIos.halfRes)
                SetHalfRes();
            else
                SetFullRes();
            SetQualityLevel(defaultIos.quality);
            break;
        // Other platforms, desktop among them, keep the renderer's current level and resolution.
        default:
            break;
    }
}

void DeviceManager::SetQualityLevel(int level) {
    engine().log.Debug(engine::Format("Setting Quality Level {}", level));
    engine().render.quality.SetQualityLevel(level);
}

void DeviceManager::SetFullRes() {
    const engine::Resolution screen = engine().render.screen();
    engine().render.quality.SetResolution(screen.width, screen.height, true);
    LogResolution(screen.width, screen.height);
}

void DeviceManager::SetHalfRes() {
    const engine::Resolution screen = engine().render.screen();
    // Integer division drops an odd pixel: a 1125 x 2436 screen gives 562 x 1218.
    engine().render.quality.SetResolution(screen.width / 2, screen.height / 2, true);
    LogResolution(screen.width / 2, screen.height / 2);
}

void DeviceManager::LogResolution(int width, int height) {
    engine::Log& log = engine().log;
    log.Debug(engine::Format("Current Resolution is {} x {}", width, height));
    log.Debug(engine::Format("Current Height is {} Current Width is {}", height, width));
}

}  // namespace game
