/*
 * Builds the game scene's two audio managers in a scene builder, has the content code wire them
 * up, then checks their sources, groups, loop flags and chosen clips. GameEvents is initialised
 * before the engine is made and disposed of while the engine still stands.
 */
#include <gtest/gtest.h>

#include "content/audio/GameAudio.h"
#include "content/audio/GameClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicManager.h"

TEST(GameAudio, SetsUpTheManagersForTheGameScene) {
    game::GameEvents::Init();
    engine::Engine engine{engine::Engine::Options{}};
    game::MusicManager* music = nullptr;
    game::AudioManager* audio = nullptr;
    // The load below runs this builder and so fills both pointers; until then they are null.
    engine.scenes.registry().Add(1, "Game", [&](engine::Scene& s) {
        audio = &s.CreateGameObject("Audio").AddComponent<game::AudioManager>();
        music = &s.CreateGameObject("Music").AddComponent<game::MusicManager>();
        content::SetUpGameAudio(*audio, *music, content::SharedGameClips());
    });
    engine.scenes.LoadSceneImmediate(1);
    EXPECT_EQ(audio->masterMixer, &engine.audio.mixer);
    ASSERT_TRUE(music->musicSource);
    EXPECT_EQ(music->musicSource->outputAudioMixerGroup, engine::AudioMixerGroup::Music);
    EXPECT_TRUE(music->musicSource->loop);
    EXPECT_EQ(music->UISource->outputAudioMixerGroup, engine::AudioMixerGroup::SFX);
    EXPECT_FALSE(music->UISource->loop);
    // Numbers must reach the right clips: the getaway track on the music source, UI sound 4 as the
    // upgrade reveal.
    music->PlayMusic(game::MusicManager::kGetawayMusic);
    music->PlayUI(4);
    EXPECT_EQ(music->musicSource->clip(), content::SharedGameClips().getawayMusic);
    EXPECT_EQ(music->UISource->clip(), content::SharedGameClips().upgradeReveal);
    game::GameEvents::Dispose();
}
