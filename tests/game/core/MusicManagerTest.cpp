/*
 * Checks a music manager that drives two separate audio sources, one for background tracks and one
 * for interface sounds. The scene builder wires both sources and a set of silent, named clips into
 * the manager, so a test can tell by clip name which sound was chosen. Each test then calls the
 * manager, steps the engine where playback time matters, and reads the state back from the
 * sources.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipBuilder.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/MusicManager.h"

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60;

engine::AudioClipPtr Quiet(const std::string& name) {
    return engine::ClipBuilder(8000).Silence(2.0f).Build(name);
}

struct MusicManagerTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    MusicManager* music = nullptr;
    engine::AudioSource* musicSource = nullptr;
    engine::AudioSource* uiSource = nullptr;

    void SetUp() override {
        // This builder runs as part of loading scene 1, so the three fixture pointers stay null
        // until that load has happened.
        engine.scenes.registry().Add(1, "Game", [this](engine::Scene& s) {
            music = &s.CreateGameObject("Music").AddComponent<MusicManager>();
            musicSource = &s.CreateGameObject("MusicSource").AddComponent<engine::AudioSource>();
            uiSource = &s.CreateGameObject("UISource").AddComponent<engine::AudioSource>();
            music->musicSource = musicSource;
            music->UISource = uiSource;
            music->musicClips = {Quiet("game"), Quiet("getaway")};
            for (const char* name : {"ui0", "ui1", "ui2", "ui3", "ui4"})
                music->UIClips.push_back(Quiet(name));
        });
        engine.scenes.LoadSceneImmediate(1);
        engine.Step(kDt);
    }
};

}  // namespace

TEST_F(MusicManagerTest, PlayMusicReplacesWhatPlaysAndStartsFromTheTop) {
    music->PlayMusic(MusicManager::kGameMusic);
    // Thirty steps of 1/60 s give about 0.5 s of playback, past the 0.3 s checked next but short
    // of the 2 s clip, so the later zero can only come from a restart.
    for (int i = 0; i < 30; ++i)
        engine.Step(kDt);
    ASSERT_GT(musicSource->time(), 0.3f);
    music->PlayMusic(MusicManager::kGetawayMusic);
    EXPECT_EQ(musicSource->clip()->name(), "getaway");
    EXPECT_TRUE(musicSource->isPlaying());
    EXPECT_EQ(musicSource->time(), 0.0f);
    EXPECT_FALSE(uiSource->isPlaying());
}

TEST_F(MusicManagerTest, PlayUIUsesTheInterfaceSourceOnly) {
    music->PlayMusic(0);
    music->PlayUI(4);
    EXPECT_EQ(uiSource->clip()->name(), "ui4");
    EXPECT_TRUE(uiSource->isPlaying());
    EXPECT_EQ(musicSource->clip()->name(), "game");
}

TEST_F(MusicManagerTest, AnIndexOutsideTheListFails) {
    // The fixture holds two music clips and five interface clips, so 2 and 5 are the first indexes
    // past the end.
    EXPECT_THROW(music->PlayMusic(2), std::out_of_range);
    EXPECT_THROW(music->PlayMusic(-1), std::out_of_range);
    EXPECT_THROW(music->PlayUI(5), std::out_of_range);
    EXPECT_FALSE(musicSource->isPlaying());
    EXPECT_FALSE(uiSource->isPlaying());
}
