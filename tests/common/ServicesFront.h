#pragma once

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PrefKeys.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ServiceBackends.h"

namespace testutil {

// The services front of a player who agreed to analytics and ads, started in a start-up scene
// (build index 0) as the game starts it, with the suite's services attached (none where null).
inline game::SDKInitializer& StartConsentingFront(engine::Engine& engine,
                                                  game::AnalyticsService* analytics,
                                                  game::RewardedVideoService* video) {
    game::WritePref(engine.prefs(), game::PrefKeys::AnalyticsConsent, 1);
    game::WritePref(engine.prefs(), game::PrefKeys::AdvertisingConsent, 1);
    engine.scenes.registry().Add(0, "Startup", [](engine::Scene& s) {
        s.CreateGameObject("SDKInitializer").AddComponent<game::SDKInitializer>();
    });
    engine.scenes.LoadSceneImmediate(0);
    game::SDKInitializer& front = *game::SDKInitializer::Instance();
    if (analytics)
        front.SetAnalyticsService(analytics);
    if (video)
        front.SetRewardedVideoService(video);
    return front;
}

// The front's reward slots outlive a test's engine: each suite that fills them empties them.
inline void ClearRewardSlots() {
    game::SDKInitializer::OnRewardDone.Clear();
    game::SDKInitializer::OnRewardFailed.Clear();
    game::SDKInitializer::OnRewardedAdDismissed.Clear();
}

}  // namespace testutil
