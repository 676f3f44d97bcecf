#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace game {

class GDPR;

// The start-up scene's component: shows the consent dialog, loads the game scene in the
// background and lets it take over once consent is settled.
class SplashScreen : public engine::Component {
public:
    float waitTime = 2;
    std::string sceneName = "Game";
    engine::Handle<GDPR> consentDialog;
    engine::Handle<engine::Slider> progressSlider;  // optional
    // Optional: the bar the player sees, following the slider's value at up to `fillSpeed` of
    // its length a second, so that the load's few steps show as one steady fill.
    engine::Handle<engine::Image> progressFill;
    float fillSpeed = 1.5f;
    bool activateScene = false;
    std::shared_ptr<engine::AsyncOperation> sceneLoad;

    void Start() override;
    void Update() override;

private:
    engine::Task LoadSequence();
    engine::Task SwitchOver();
};

}  // namespace game
