/*
 * Checks which scale a ResolutionScaler gives its object. Make builds a panel with a small table
 * of scales, the test changes the component's fields, and Frame steps the engine once so that the
 * scale is applied. The fields must therefore be set before Frame.
 */
#include "game/util/ResolutionScaler.h"

#include <gtest/gtest.h>

#include "common/OneScene.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

using namespace game;
using engine::Vector3;

namespace {

struct ResolutionScalerTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    engine::LogCapture log{engine.log};
    engine::Scene* scene = nullptr;

    void SetUp() override {
        engine.input.SetScreenSize(1080, 1920);  // _16x9
        testutil::LoadEmptyScene(engine, 0, "Test");
        scene = engine.scenes.GetActiveScene();
    }

    // Without `rect` the panel gets no RectTransform, which is the case the last test needs.
    ResolutionScaler& Make(bool rect) {
        engine::GameObject& go = scene->CreateGameObject("Panel");
        if (rect)
            go.AddComponent<engine::RectTransform>();
        auto& s = go.AddComponent<ResolutionScaler>();
        // Each entry holds a ratio, its landscape scale and its portrait scale. The second _16x9
        // entry is a decoy: a scale of 9 would mean that a later match had replaced the first.
        s.scalesByRatio = {{AspectRatio::_4x3, {4, 4, 1}, {3, 3, 1}},
                           {AspectRatio::_16x9, {2, 2, 1}, {1.5f, 1.5f, 1}},
                           {AspectRatio::_16x9, {9, 9, 9}, {9, 9, 9}}};
        return s;
    }
    void Frame() { engine.Step(1.0f / 60); }
};

}  // namespace

TEST_F(ResolutionScalerTest, TakesTheFirstEntryForTheScreensRatio) {
    ResolutionScaler& s = Make(true);
    Frame();
    // The landscape scale is used although the screen is 1080 x 1920: isPortrait decides, not the
    // shape of the screen.
    EXPECT_EQ(s.transform().localScale(), (Vector3{2, 2, 1}));
}

TEST_F(ResolutionScalerTest, PortraitTakesThePortraitScale) {
    ResolutionScaler& s = Make(true);
    s.isPortrait = true;
    Frame();
    EXPECT_EQ(s.transform().localScale(), (Vector3{1.5f, 1.5f, 1}));
}

TEST_F(ResolutionScalerTest, AForcedRatioWinsOverTheScreen) {
    ResolutionScaler& s = Make(true);
    s.forceRatio = true;
    s.forcedRatio = AspectRatio::_4x3;
    Frame();
    EXPECT_EQ(s.transform().localScale(), (Vector3{4, 4, 1}));
}

TEST_F(ResolutionScalerTest, NoEntryForTheRatioChangesNothing) {
    ResolutionScaler& s = Make(true);
    s.forceRatio = true;
    s.forcedRatio = AspectRatio::_19_5x9;
    Frame();
    // The scale stays at 1, and a missing entry is not worth a warning, unlike a missing
    // RectTransform.
    EXPECT_EQ(s.transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(log.Count(engine::Log::Level::Warning), 0);
}

TEST_F(ResolutionScalerTest, WithoutARectTransformItWarnsAndScalesNothing) {
    ResolutionScaler& s = Make(false);
    Frame();
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "no rect transform"));
    EXPECT_EQ(s.transform().localScale(), (Vector3{1, 1, 1}));
}
