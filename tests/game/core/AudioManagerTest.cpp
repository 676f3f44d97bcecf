/*
 * Checks that the audio manager keeps the stored settings and the mixer in step, both when it
 * wakes with a scene and when messages arrive on the game's event bus. Each test sets up
 * preferences or mixer values, boots the scene, then compares the two stored flags with the two
 * mixer levels. The bus has to exist before the scene is loaded, because the manager starts
 * listening to it there.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GameEvents.h"

using namespace game;

namespace {

// In decibels: 0 dB is a gain of 10^(0 / 20) = 1.
constexpr float kOn = 0.0f;
// By the formula this would be a gain of 0.0001, but the tests expect exactly 0 from the mixer at
// this level.
constexpr float kOff = -80.0f;

struct AudioManagerTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    engine::AudioMixer& mixer = engine.audio.mixer;
    AudioManager* manager = nullptr;

    void SetUp() override {
        GameEvents::Init();
        // Registering only stores the builder; it runs on each Boot, so the manager pointer then
        // moves on to the new scene's manager.
        engine.scenes.registry().Add(1, "Game", [this](engine::Scene& s) {
            manager = &s.CreateGameObject("Audio").AddComponent<AudioManager>();
            // Set after AddComponent has returned, so the manager cannot count on the mixer before
            // the builder is done.
            manager->masterMixer = &mixer;
        });
    }
    void TearDown() override { GameEvents::Dispose(); }

    // The manager wakes with the scene, as it does in the game scene; a second boot replaces
    // the first scene.
    void Boot() { engine.scenes.LoadSceneImmediate(1); }
    float Db(const char* parameter) const {
        // A value that is neither level, so a read that fails to write it also fails the
        // comparison that follows.
        float db = 123.0f;
        EXPECT_TRUE(mixer.GetFloat(parameter, db));
        return db;
    }
    void ExpectState(int music, int effects) {
        // The default of -1 tells a setting that was never stored apart from one stored as 0.
        EXPECT_EQ(engine.prefs().GetInt("MusicVolume", -1), music);
        EXPECT_EQ(engine.prefs().GetInt("EffectsVolume", -1), effects);
        EXPECT_EQ(Db("Music"), music ? kOn : kOff);
        EXPECT_EQ(Db("SFXVolume"), effects ? kOn : kOff);
    }
};

}  // namespace

TEST_F(AudioManagerTest, FreshInstallStoresAndPlaysBothChannels) {
    // Starts from a level that is neither on nor off, so the boot has to write 0 dB itself.
    mixer.SetFloat("Music", -20.0f);
    Boot();
    ExpectState(1, 1);
    EXPECT_FLOAT_EQ(mixer.Gain(engine::AudioMixerGroup::Music), 1.0f);
}

TEST_F(AudioManagerTest, StoredStateIsAppliedBeforeTheFirstFrame) {
    struct Case {
        int storedMusic, storedEffects;
        int music, effects;
    };
    // Any non-zero value counts as on, and is stored back as 1.
    for (const Case& c : {Case{0, 1, 0, 1}, Case{1, 0, 1, 0}, Case{0, 0, 0, 0}, Case{2, 7, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.storedMusic << "/" << c.storedEffects);
        engine.prefs().SetInt("MusicVolume", c.storedMusic);
        engine.prefs().SetInt("EffectsVolume", c.storedEffects);
        // The engine and its preferences stay the same across rows; only the scene is replaced,
        // with a manager that reads what was just stored.
        Boot();
        ExpectState(c.music, c.effects);
        EXPECT_EQ(mixer.Gain(engine::AudioMixerGroup::SFX), c.effects ? 1.0f : 0.0f);
    }
}

TEST_F(AudioManagerTest, EachMessageSwitchesItsChannels) {
    struct Case {
        const char* name;
        void (*publish)();
        int music, effects;  // from music on and effects off
    };
    const Case cases[] = {
        {"MuteMusic", [] { GameEvents::Publish(GameEvents::MuteMusic{}); }, 0, 0},
        {"UnmuteMusic", [] { GameEvents::Publish(GameEvents::UnmuteMusic{}); }, 1, 0},
        {"MuteEffect", [] { GameEvents::Publish(GameEvents::MuteEffect{}); }, 1, 0},
        {"UnmuteEffect", [] { GameEvents::Publish(GameEvents::UnmuteEffect{}); }, 1, 1},
        {"MuteAll", [] { GameEvents::Publish(GameEvents::MuteAll{}); }, 0, 0},
        {"UnmuteAll", [] { GameEvents::Publish(GameEvents::UnmuteAll{}); }, 1, 1},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called straight on the manager to bring each row back to music on and effects off, so
        // that no row depends on the one before it.
        manager->UnmuteMusic();
        manager->MuteEffects();
        c.publish();
        ExpectState(c.music, c.effects);
    }
}

TEST_F(AudioManagerTest, MusicMutedThenARewardedVideoLeavesBothChannelsOn) {
    Boot();
    GameEvents::Publish(GameEvents::MuteMusic{});
    ExpectState(0, 1);
    GameEvents::Publish(GameEvents::MuteAll{});  // the video starts
    ExpectState(0, 0);
    // UnmuteAll does not bring back the state from before MuteAll: music the player had muted
    // comes on as well.
    GameEvents::Publish(GameEvents::UnmuteAll{});  // and pays, fails or is dismissed
    ExpectState(1, 1);
}

TEST_F(AudioManagerTest, DestroyedManagerNoLongerHearsTheBus) {
    Boot();
    // The manager pointer is dead from here on, so the checks read the preferences and the mixer,
    // which belong to the engine.
    engine.scenes.DestroyImmediate(manager->gameObject());
    GameEvents::Publish(GameEvents::MuteAll{});
    // A manager still listening would have stored 0 and set the mixer to -80 dB.
    EXPECT_EQ(engine.prefs().GetInt("MusicVolume", -1), 1);
    EXPECT_EQ(Db("Music"), kOn);
}
