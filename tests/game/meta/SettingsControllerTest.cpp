/*
 * Drives the settings panel's controller from outside: the tests click buttons and publish
 * messages, then read slider values, stored preferences, the haptics switch and whether the panel
 * is active. The fixture builds the view and its controls, and its own subscribers write the
 * volume preferences when a mute or unmute message arrives, so a click on sound or music goes
 * through the message bus before it reaches storage. Each test calls Init itself, after writing
 * any preferences the controller should find. Time moves only when the engine is stepped.
 */
#include "game/meta/SettingsController.h"

#include <gtest/gtest.h>

#include "common/OneScene.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/meta/SettingsView.h"

using namespace game;
using engine::GameObject;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class SettingsControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    SettingsController* settings = nullptr;
    SettingsView* view = nullptr;

    // GameEvents::Init has to come before the Receive calls below, and TearDown disposes of the
    // bus again so that one test's subscribers do not reach the next.
    void SetUp() override {
        GameEvents::Init();
        engine::Scene& s = testutil::LoadEmptyScene(engine, 0, "Test");
        GameObject& root = s.CreateGameObject("Settings");
        view = &root.AddComponent<SettingsView>();
        view->holder = &s.CreateGameObject("Holder", &root.transform());
        // Reads view->holder when called, so the holder must be assigned before the first slider
        // or button is made.
        auto slider = [&](const char* name) {
            auto& sl =
                s.CreateGameObject(name, &view->holder->transform()).AddComponent<engine::Slider>();
            sl.draggable = false;
            return &sl;
        };
        auto button = [&](const char* name) {
            return &s.CreateGameObject(name, &view->holder->transform())
                        .AddComponent<engine::Button>();
        };
        view->rumbleToggle = slider("RumbleToggle");
        view->soundToggle = slider("SoundToggle");
        view->musicToggle = slider("MusicToggle");
        view->rumbleBtn = button("Rumble");
        view->soundBtn = button("Sound");
        view->musicBtn = button("Music");
        view->closeBtn = button("Close");
        // Starts hidden, so an active holder later can only come from the OpenSettings message.
        view->holder->SetActive(false);
        // Stands in for the audio manager, which persists the two volume settings.
        auto store = [this](PrefKeys::IntKey key, int value) {
            // Captures key and value by copy, because the returned handler runs long after this
            // call to store has ended.
            return [this, key, value] { WritePref(engine.prefs(), key, value); };
        };
        GameEvents::Receive<GameEvents::MuteMusic>()
            ->Subscribe(store(PrefKeys::MusicVolume, 0))
            .Release();
        GameEvents::Receive<GameEvents::UnmuteMusic>()
            ->Subscribe(store(PrefKeys::MusicVolume, 1))
            .Release();
        GameEvents::Receive<GameEvents::MuteEffect>()
            ->Subscribe(store(PrefKeys::EffectsVolume, 0))
            .Release();
        GameEvents::Receive<GameEvents::UnmuteEffect>()
            ->Subscribe(store(PrefKeys::EffectsVolume, 1))
            .Release();
        settings = &s.CreateGameObject("Controller").AddComponent<SettingsController>();
        settings->view = view;
        // One frame runs before any test calls Init.
        engine.Step(kDt);
    }
    void TearDown() override { GameEvents::Dispose(); }

    void Step(float seconds) {
        // The half-frame margin absorbs rounding in t. Step(0.2f) runs 12 frames: after the
        // twelfth, t is about 0.2, and adding half a frame puts it clearly past the limit, so no
        // thirteenth runs.
        for (float t = 0; t + kDt / 2 < seconds; t += kDt)
            engine.Step(kDt);
    }
};

}  // namespace

TEST_F(SettingsControllerTest, InitShowsTheStoredSwitchesAndTheTopBarButtonOpensThePanel) {
    WritePref(engine.prefs(), PrefKeys::Rumble, 0);
    WritePref(engine.prefs(), PrefKeys::MusicVolume, 0);
    // Rumble and music were stored as 0, while the effects volume was not written and its switch
    // is expected to read 1. Init must also pass the rumble setting on to the haptics.
    settings->Init();
    EXPECT_EQ(view->rumbleToggle->value(), 0);
    EXPECT_EQ(view->soundToggle->value(), 1);
    EXPECT_EQ(view->musicToggle->value(), 0);
    EXPECT_FALSE(engine.haptics.enabled());

    GameEvents::Publish(GameEvents::OpenSettings{});
    EXPECT_TRUE(view->holder->activeSelf());
    view->closeBtn->Click();
    EXPECT_FALSE(view->holder->activeSelf());
}

TEST_F(SettingsControllerTest, SoundOffThenMusicOnPlaysMusicWithEffectsStillMuted) {
    settings->Init();
    GameEvents::Publish(GameEvents::OpenSettings{});
    // Sound off mutes both channels, so both stored volumes drop to 0 although only one switch
    // slides.
    view->soundBtn->Click();
    Step(0.2f);
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::MusicVolume), 0);
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::EffectsVolume), 0);
    EXPECT_EQ(view->soundToggle->value(), 0);
    // The sound switch does not move the music switch.
    EXPECT_EQ(view->musicToggle->value(), 1);

    // Music on restores the music volume alone. The effects volume stays 0, so the two settings
    // are independent in this direction.
    view->musicBtn->Click();
    Step(0.2f);
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::MusicVolume), 1);
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::EffectsVolume), 0);
    EXPECT_EQ(view->soundToggle->value(), 0);
    // Music read as off, so its switch is told "on", where it already was.
    EXPECT_EQ(view->musicToggle->value(), 1);
}

TEST_F(SettingsControllerTest, RumbleSwitchesHapticsAndSlidesInATenthOfASecond) {
    settings->Init();
    GameEvents::Publish(GameEvents::OpenSettings{});
    ASSERT_TRUE(engine.haptics.enabled());
    view->rumbleBtn->Click();
    EXPECT_FALSE(engine.haptics.enabled());
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::Rumble), 0);
    // Three frames are 0.05 s, half of the slide, so the value must lie strictly between the ends.
    // Six more frames then carry it past a tenth of a second.
    Step(3 * kDt);
    const float midway = view->rumbleToggle->value();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    Step(0.1f);
    EXPECT_EQ(view->rumbleToggle->value(), 0);

    // No frame runs after this click: haptics and the preference change with the tap, and do not
    // wait for the slide.
    view->rumbleBtn->Click();
    EXPECT_TRUE(engine.haptics.enabled());
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::Rumble), 1);
}

TEST_F(SettingsControllerTest, ATapStopsTheSwitchStillSliding) {
    settings->Init();
    GameEvents::Publish(GameEvents::OpenSettings{});
    view->soundBtn->Click();
    // Two frames in, the sound switch has left 1 but not reached 0. The tap on music must freeze
    // it there: the 0.3 s that follow would be ample for a whole slide.
    Step(2 * kDt);
    view->musicBtn->Click();
    Step(0.3f);
    const float sound = view->soundToggle->value();
    EXPECT_GT(sound, 0);
    EXPECT_LT(sound, 1);
}
