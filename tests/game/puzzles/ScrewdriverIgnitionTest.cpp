#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/OneScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipBuilder.h"
#include "engine/base/Math.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/puzzles/KeyHole.h"
#include "game/puzzles/Screwdriver.h"

using engine::HapticKind;
using game::Screwdriver;

// The screwdriver's ignition mode: a key hole a metre off, its three poses in a row, and the
// screwdriver in a hand, already shown (as the player hands it over before jamming).
class ScrewdriverIgnitionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kScreenHeight = 1000;

    engine::Engine engine{engine::Engine::Options{}};
    engine::ScriptedTouches touches;
    engine::RecordingHapticsBackend* felt = nullptr;
    engine::Scene* scene = nullptr;
    game::KeyHole* keyHole = nullptr;
    engine::Transform* hand = nullptr;
    Screwdriver* driver = nullptr;
    engine::AudioSource* audio = nullptr;
    int spawned = 0;
    int turned = 0;

    void SetUp() override {
        game::GameEvents::Init();
        auto backend = std::make_unique<engine::RecordingHapticsBackend>();
        felt = backend.get();
        engine.haptics.SetBackend(std::move(backend));
        engine.input.SetScreenSize(600, kScreenHeight);
        engine.SetScript(&touches);
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");

        engine::GameObject& hole = scene->CreateGameObject("KeyHole");
        hole.transform().SetPosition({1, 1, 1});
        keyHole = &hole.AddComponent<game::KeyHole>();
        keyHole->openingPos = &Pose(hole, "Opening", {0, 0, -0.1f}, {0, 0, 0});
        keyHole->insertPos = &Pose(hole, "Insert", {0, 0, -0.04f}, {0, 0, 30});
        keyHole->jamPos = &Pose(hole, "Jam", {0, 0, 0}, {0, 0, 60});

        hand = &scene->CreateGameObject("Hand").transform();
        engine::GameObject& tool = scene->CreateGameObject("Screwdriver", hand);
        tool.transform().SetLocalPosition({0, 0, 0.3f});
        driver = &tool.AddComponent<Screwdriver>();
        engine::GameObject& model = scene->CreateGameObject("Model", &tool.transform());
        model.transform().SetLocalEulerAngles({-20, 0, 0});
        driver->model = &model.transform();
        driver->vfxPos = &tool.transform();
        driver->jamVFX = &engine.templates.Add("Jam", [this](engine::GameObject&) { ++spawned; });
        audio = &tool.AddComponent<engine::AudioSource>();
        driver->screwDriverAS = audio;
        for (const char* clip : {"Creak", "Pop", "Jam"})
            driver->clips.push_back(engine::ClipBuilder().Silence(0.5f).Build(clip));

        game::GameEvents::Receive<game::GameEvents::IgnitionStepComplete>()
            ->Subscribe([this] { ++turned; })
            .Release();
        Step(1);
    }
    void TearDown() override { game::GameEvents::Dispose(); }

    engine::Transform& Pose(engine::GameObject& parent, const char* name, engine::Vector3 at,
                            engine::Vector3 euler) {
        engine::GameObject& go = scene->CreateGameObject(name, &parent.transform());
        go.transform().SetLocalPosition(at);
        go.transform().SetLocalEulerAngles(euler);
        return go.transform();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
    }
    void Wait(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    int NextFrame() const { return static_cast<int>(engine.time.frameCount()) + 1; }
    void JamAndSettle() {
        driver->Jam();
        for (int i = 0; i < 180 && !driver->readyForIgnition; ++i)
            Step(1);
        ASSERT_TRUE(driver->readyForIgnition);
    }
    static engine::Vector2 Up(engine::Vector2 from, float viewportHeights) {
        return from + engine::Vector2(0, viewportHeights * kScreenHeight);
    }
};

TEST_F(ScrewdriverIgnitionTest, JamLeavesTheHandPassesThePosesAndIsRammedHome) {
    driver->Jam();
    EXPECT_EQ(driver->keyHole.get(), keyHole);
    EXPECT_EQ(driver->transform().parent(), nullptr);
    Wait(Screwdriver::kJamMoveTime);
    const engine::Transform& opening = *keyHole->openingPos;
    EXPECT_TRUE(engine::math::Equals(driver->transform().position(), opening.position()));
    EXPECT_TRUE(engine::math::Equals(driver->transform().rotation(), opening.rotation()));
    // After the pause, the same glide onto the insert pose; then the ram, a handful of frames
    // each covering more ground than the last, ending in the jam.
    bool reachedInsert = false;
    std::vector<float> ram;  // distance left to the jam pose, per frame of the ram
    for (int i = 0; i < 90 && spawned == 0; ++i) {
        Step(1);
        const engine::Vector3 at = driver->transform().position();
        if (engine::math::Equals(at, keyHole->insertPos->position()))
            reachedInsert = true;
        else if (reachedInsert)
            ram.push_back(engine::math::Distance(at, keyHole->jamPos->position()));
    }
    EXPECT_TRUE(reachedInsert);
    ASSERT_EQ(spawned, 1);
    ASSERT_GE(ram.size(), 3u);
    EXPECT_FLOAT_EQ(ram.back(), 0);
    EXPECT_GT(ram[0] - ram[1], 0.0f);
    EXPECT_GT(ram[1] - ram[2], ram[0] - ram[1]) << "accelerating";
    EXPECT_TRUE(
        engine::math::Equals(driver->transform().rotation(), keyHole->insertPos->rotation()));
    EXPECT_EQ(felt->played().back().kind, HapticKind::HeavyImpact);
    EXPECT_EQ(audio->clip(), driver->clips[2]);
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_FALSE(driver->readyForIgnition);
    Wait(Screwdriver::kJamSettleTime + kFrame);
    EXPECT_TRUE(driver->readyForIgnition);
}

TEST_F(ScrewdriverIgnitionTest, OneFullSwipeTurnsItOnTheThirdHeldFrame) {
    JamAndSettle();
    const engine::Vector2 from{300, 400};
    const int f = NextFrame();
    touches.Press(f, from);
    touches.MoveTo(f + 1, Up(from, Screwdriver::kFullTwist));
    Step(1);  // touch-down: no travel yet
    EXPECT_EQ(driver->jamSectionCount, 0);
    Step(1);  // the whole swipe at once: one section only
    EXPECT_FLOAT_EQ(driver->latestPercent, 1);
    EXPECT_EQ(driver->jamSectionCount, 1);
    Step(1);
    EXPECT_EQ(driver->jamSectionCount, 2);
    EXPECT_EQ(turned, 0);
    Step(1);
    EXPECT_EQ(turned, 1);
    EXPECT_FALSE(driver->readyForIgnition);
    EXPECT_EQ(driver->latestPercent, 0);
    Step(3);
    EXPECT_EQ(turned, 1);
}

TEST_F(ScrewdriverIgnitionTest, ATouchBeganBeforeItWasReadyDoesNotTurnIt) {
    const engine::Vector2 from{300, 400};
    touches.Press(NextFrame(), from);
    Step(1);
    JamAndSettle();
    touches.MoveTo(NextFrame(), Up(from, Screwdriver::kFullTwist));
    Step(5);
    EXPECT_EQ(driver->latestPercent, 0);
    EXPECT_EQ(driver->jamSectionCount, 0);
    touches.Release(NextFrame());
    Step(2);

    touches.Drag(NextFrame(), from, Up(from, Screwdriver::kFullTwist), 1);
    touches.Hold(NextFrame() + 2, Up(from, Screwdriver::kFullTwist), 4);
    Step(8);
    EXPECT_EQ(turned, 1);
}

TEST_F(ScrewdriverIgnitionTest, DownwardDragsDoNothingAndShortSwipesKeepTheirBest) {
    JamAndSettle();
    const engine::Vector2 from{300, 400};
    touches.Drag(NextFrame(), from, Up(from, -Screwdriver::kFullTwist), 3);
    Step(6);
    EXPECT_EQ(driver->latestPercent, 0);
    touches.Drag(NextFrame(), from, Up(from, Screwdriver::kFullTwist * 0.5f), 3);
    Step(6);
    EXPECT_NEAR(driver->latestPercent, 0.5f, 1e-3f);
    EXPECT_EQ(driver->jamSectionCount, 1);
    // Turned toward (-20, 0, -90) by the best progress before the last frame's: a third.
    const engine::Quaternion third =
        engine::math::Slerp(driver->initRot, engine::math::Euler(-20, 0, -90), 1.0f / 3);
    EXPECT_LT(engine::math::Angle(driver->model->localRotation(), third), 0.5f);
    // The same short swipe again adds nothing.
    touches.Drag(NextFrame(), from, Up(from, Screwdriver::kFullTwist * 0.5f), 3);
    Step(6);
    EXPECT_NEAR(driver->latestPercent, 0.5f, 1e-3f);
    EXPECT_EQ(driver->jamSectionCount, 1);
    EXPECT_EQ(turned, 0);
}
