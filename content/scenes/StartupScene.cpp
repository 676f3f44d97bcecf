#include "content/audio/GameClips.h"
#include "content/scenes/Scenes.h"
#include "content/screens/ServicesScreens.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/flow/SplashScreen.h"
#include "game/services/GDPR.h"
#include "game/services/RatingPrompt.h"
#include "game/services/SDKInitializer.h"
#include "game/services/SponsorBreak.h"
#include "game/util/DeviceManager.h"

namespace content {

namespace {

// Over the game's own screens (canvas order 0 and the phone's 1), in this order from the top:
// the sponsor break, the consent dialog, the rating dialog, the splash.
constexpr int kSplashOrder = 100;
constexpr int kRatingOrder = 200;
constexpr int kConsentOrder = 300;
constexpr int kBreakOrder = 400;

engine::GameObject& CanvasObject(engine::Scene& scene, const char* name, int order,
                                 engine::GameObject* parent = nullptr) {
    engine::GameObject& go = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    go.AddComponent<engine::Canvas>().sortingOrder = order;
    return go;
}

// Where there is no worker thread for the game's clips, makes one part of them a frame while
// the splash shows, so the game scene finds them made and no frame pays for all of them.
class ClipBakeStep final : public engine::Component {
public:
    void Update() override {
        if (SharedGameClipsBake().Step())
            SetEnabled(false);
    }
};

}  // namespace

void RegisterStartupScene(engine::SceneRegistry& scenes) {
    scenes.Add(kStartupScene, "Startup", [](engine::Scene& scene) {
        // The sounds are made away from the frames from the start.
        SharedGameClipsBake().Start();
        if (!GameClipsBake::kWorker)
            scene.CreateGameObject("ClipBake").AddComponent<ClipBakeStep>();
        scene.CreateGameObject("DeviceManager").AddComponent<game::DeviceManager>();

        // The services front and the local services it plays through live for the whole run.
        engine::GameObject& services = scene.CreateGameObject("SDKInitializer");
        services.AddComponent<game::SDKInitializer>();
        engine::GameObject& breakUi = CanvasObject(scene, "SponsorBreak", kBreakOrder, &services);
        BuildSponsorBreak(breakUi, breakUi.AddComponent<game::SponsorBreak>());
        engine::GameObject& ratingUi = CanvasObject(scene, "RatingPrompt", kRatingOrder, &services);
        BuildRatingPrompt(ratingUi, ratingUi.AddComponent<game::RatingPrompt>());

        engine::GameObject& consentUi = CanvasObject(scene, "GDPR", kConsentOrder);
        auto& consent = consentUi.AddComponent<game::GDPR>();
        BuildConsentDialog(consentUi, consent);

        engine::GameObject& splash = CanvasObject(scene, "SplashScreen", kSplashOrder);
        auto& screen = splash.AddComponent<game::SplashScreen>();
        screen.consentDialog = &consent;
        BuildSplashScreen(splash, screen);
    });
}

}  // namespace content
