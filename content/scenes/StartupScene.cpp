#include "content/scenes/Scenes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/SplashScreen.h"
#include "game/services/GDPR.h"
#include "game/services/SDKInitializer.h"
#include "game/util/DeviceManager.h"

namespace content {

void RegisterStartupScene(engine::SceneRegistry& scenes) {
    scenes.Add(kStartupScene, "Startup", [](engine::Scene& scene) {
        scene.CreateGameObject("DeviceManager").AddComponent<game::DeviceManager>();

        engine::GameObject& services = scene.CreateGameObject("SDKInitializer");
        services.AddComponent<game::SDKInitializer>();

        engine::GameObject& splash = scene.CreateGameObject("SplashScreen");
        auto& consent = splash.AddComponent<game::GDPR>();
        auto& screen = splash.AddComponent<game::SplashScreen>();
        screen.consentDialog = &consent;
        engine::GameObject& bar = scene.CreateGameObject("ProgressBar", &splash.transform());
        screen.progressSlider = &bar.AddComponent<engine::Slider>();
    });
}

}  // namespace content
