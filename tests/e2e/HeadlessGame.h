#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/RecordingAnalytics.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelReferences.h"
#include "game/heist/Car.h"
#include "game/meta/MissionBriefController.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ScriptedRewardedVideo.h"

// The whole game without a window, booted to the garage home screen, with a scripted rewarded
// video and a recording analytics service in its services front. The menus and their buttons
// are the real ones; taps go through the input and UI systems as a finger's would. One run at a
// time: the bus and the services front are the process's.
class GameRun {
public:
    static constexpr float kDt = 1.0f / 60;

    engine::Engine engine{engine::Engine::Options{}};
    content::GameContent data;
    testutil::RecordingAnalytics analytics;
    game::ScriptedRewardedVideo video;

    GameRun() = default;
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
    virtual ~GameRun() {
        game::GameEvents::Dispose();
        game::MissionBriefController::showVIP = false;
        game::GameManager::showHome = true;
    }

    // Start-up scene to the home screen of the garage.
    game::GameManager& Boot() {
        game::GameManager::showHome = true;
        engine.input.SetScreenSize(540, 960);
        content::Install(engine, data, content::DefaultDataDir());
        // A later launch (a first start writes the hint keys): the home screen opens.
        game::WritePref(engine.prefs(), game::PrefKeys::slimJimOpenOB, 0);
        game::WritePref(engine.prefs(), game::PrefKeys::missionStartOB, 1);
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
        game::SDKInitializer& front = *game::SDKInitializer::Instance();
        front.SetAnalyticsService(&analytics);
        front.SetRewardedVideoService(&video);
        RunUntil([this] { return gm() && gm()->lvlRefs; });
        Frames(10);
        return *gm();
    }
    game::GameManager* gm() const { return engine.scenes.FindObjectOfType<game::GameManager>(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kDt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    void RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            engine.Step(kDt);
        ASSERT_TRUE(done()) << "condition not reached in " << maxFrames << " frames";
    }
    int Pref(game::PrefKeys::IntKey key) { return game::ReadPref(engine.prefs(), key); }
    void SetPref(game::PrefKeys::IntKey key, int v) { game::WritePref(engine.prefs(), key, v); }

    // Where a finger lands on the button: the centre of its rectangle.
    static engine::Vector2 Centre(const engine::Button& button) {
        const auto corners = engine::RectTransform::Of(button.gameObject())->GetWorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    // A finger's tap, one frame down and one frame up.
    void Tap(engine::Vector2 at) {
        engine.input.PointerDown(at);
        engine.Step(kDt);
        engine.input.PointerUp(at);
        engine.Step(kDt);
    }
};

class HeadlessGame : public ::testing::Test, public GameRun {};
