/*
 * Breaks a CarWindow inside a small built scene and checks what the player sees, hears and feels.
 * The fixture hangs a particle effect under the glass and a sound under the effect, and its
 * callback adds to a counter. One test calls Break directly and looks at the state at once. The
 * other lets a component call it from a stepped frame, so that each buzz can be matched to a frame
 * number.
 */
#include "game/puzzles/CarWindow.h"

#include <gtest/gtest.h>

#include "DoorPuzzleScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using engine::HapticKind;
using game::CarWindow;

namespace {

// Breaks the window from its Update, as the hammer's swing does from inside a frame.
struct Breaker : engine::Component {
    engine::Handle<CarWindow> window;
    void Update() override {
        // Resetting the handle makes this a single shot: later Updates find it empty, however many
        // frames the test steps.
        if (window)
            window->Break();
        window.reset();
    }
};

class CarWindowScene : public DoorPuzzleScene {
protected:
    CarWindow* window = nullptr;
    engine::ParticleSystem* shatter = nullptr;
    engine::AudioSource* sound = nullptr;
    int broken = 0;

    void SetUp() override {
        DoorPuzzleScene::SetUp();
        auto& glass = Create("Window", {0, 1, 0});
        glass.AddComponent<engine::MeshRenderer>();
        auto& col = glass.AddComponent<engine::BoxCollider>();
        window = &glass.AddComponent<CarWindow>();
        window->col = &col;
        window->WindowBroken = [this] { ++broken; };

        auto& effect = Create("Shatter", {0, 1, 0}, &glass);
        shatter = &effect.AddComponent<engine::ParticleSystem>();
        // Kept from starting by itself, so that a playing effect after Break is Break's own doing.
        shatter->playOnAwake = false;
        shatter->looping = false;
        sound = &Create("Sound", {0, 1, 0}, &effect).AddComponent<engine::AudioSource>();
        sound->SetClip(
            engine::ClipBuilder().Tone(engine::Waveform::Noise, 1, 0, 0.5f).Build("Shatter"));
        window->windowShatterVFX = shatter;
        Frames(1);
    }
};

}  // namespace

TEST_F(CarWindowScene, BreakTakesTheGlassAwayAndTellsTheCarOnce) {
    window->Break();
    EXPECT_TRUE(window->isBroken());
    EXPECT_FALSE(window->col->enabled());
    EXPECT_FALSE(window->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(shatter->isPlaying());
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(broken, 1);
}

TEST_F(CarWindowScene, BreakBuzzesHeavyThenLightOnFiveConsecutiveFrames) {
    // The car's handler may clear the callback while it runs.
    window->WindowBroken = [this] { window->WindowBroken = nullptr; };
    scene->CreateGameObject("Hammer").AddComponent<Breaker>().window = window;
    // The Breaker runs in the next stepped frame, hence the +1. Ten frames cover the five expected
    // buzzes and leave five in which a sixth would show up.
    const std::int64_t at = frame() + 1;
    Frames(10);
    ASSERT_FALSE(felt().empty());
    EXPECT_EQ(felt().front().kind, HapticKind::HeavyImpact);
    EXPECT_EQ(felt().front().frame, at);
    EXPECT_EQ(FramesOf(HapticKind::HeavyImpact).size(), 1u);
    const std::vector<std::int64_t> expected = {at, at + 1, at + 2, at + 3, at + 4};
    EXPECT_EQ(FramesOf(HapticKind::LightImpact), expected);
}
