/*
 * Loads the next scene behind a progress bar and holds it back until consent is given. Start opens
 * the dialog, whose callback sets activateScene, and runs LoadSequence alongside; SwitchOver then
 * waits for both the load and that flag, while Update eases the visible bar towards the slider.
 */
#include "game/flow/SplashScreen.h"

#include <algorithm>

#include "engine/platform/Engine.h"
#include "game/services/GDPR.h"

namespace game {

namespace {
// The engine holds a background load at this progress until it may take over.
constexpr float kLoadedProgress = 0.9f;
}  // namespace

void SplashScreen::Start() {
    if (consentDialog) {
        consentDialog->ShowGDPR([this] { activateScene = true; });
    }
    StartCoroutine(LoadSequence(), "SplashScreen.LoadSequence");
}

void SplashScreen::Update() {
    if (!progressFill || !progressSlider)
        return;
    const float target = progressSlider->normalizedValue();
    const float shown = progressFill->fillAmount();
    const float step = fillSpeed * engine().time.unscaledDeltaTime();
    // A rise is limited to one step, 0.15 for a 0.1 s frame at a speed of 1.5, and never
    // overshoots the target; a fall is shown at once.
    progressFill->SetFillAmount(target > shown ? std::min(target, shown + step) : target);
}

engine::Task SplashScreen::LoadSequence() {
    co_await engine::WaitSeconds(0.3f);
    sceneLoad = engine().scenes.LoadSceneAsync(sceneName);
    sceneLoad->allowSceneActivation = false;
    co_await SwitchOver();
}

engine::Task SplashScreen::SwitchOver() {
    if (progressSlider) {
        progressSlider->SetValue(0);
        while (sceneLoad->progress() < kLoadedProgress) {
            // Rescaled so that the held load fills the slider: a progress of 0.45 shows as 0.5.
            progressSlider->SetValue(sceneLoad->progress() / kLoadedProgress);
            co_await engine::NextFrame();
        }
    } else {
        co_await engine::WaitUntil([this] { return sceneLoad->progress() >= kLoadedProgress; });
    }
    co_await engine::WaitUntil([this] { return activateScene; });
    co_await engine::WaitSeconds(waitTime);
    if (progressSlider)
        progressSlider->SetValue(1);
    co_await engine::WaitSeconds(0.2f);
    sceneLoad->allowSceneActivation = true;
}

}  // namespace game
