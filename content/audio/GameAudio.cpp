/*
 * Wires a scene's audio and music managers to the engine's mixer and the game's clips.
 * SetUpGameAudio fills the clip lists, checks their lengths, then creates two audio sources below
 * the music manager's object, one for music and one for interface sounds.
 */
#include "content/audio/GameAudio.h"

#include <stdexcept>
#include <string>

#include "content/audio/GameClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/AudioManager.h"
#include "game/core/MusicManager.h"

namespace content {

namespace {

// The source gets a child object of its own in the parent's scene, so one owner can carry several,
// each with its own mixer group and loop setting.
engine::AudioSource& AddSource(engine::GameObject& parent, const char* name,
                               engine::AudioMixerGroup group, bool loop) {
    engine::GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    auto& source = go.AddComponent<engine::AudioSource>();
    source.outputAudioMixerGroup = group;
    source.loop = loop;
    return source;
}

void RequireAtLeast(std::size_t count, int needed, const char* field) {
    if (count < static_cast<std::size_t>(needed))
        throw std::logic_error("game scene: MusicManager." + std::string(field) + " holds " +
                               std::to_string(count) + " clips, needs at least " +
                               std::to_string(needed));
}

}  // namespace

void SetUpGameAudio(game::AudioManager& audio, game::MusicManager& music, const GameClips& clips) {
    audio.masterMixer = &audio.engine().audio.mixer;

    music.musicClips = clips.MusicClips();
    music.UIClips = clips.UIClips();
    // Checked before any source is created, so a list that is too short throws without leaving
    // child objects behind.
    RequireAtLeast(music.musicClips.size(), game::MusicManager::kMinMusicClips, "musicClips");
    RequireAtLeast(music.UIClips.size(), game::MusicManager::kMinUIClips, "UIClips");
    engine::GameObject& owner = music.gameObject();
    // Music loops until stopped or changed; interface sounds play once and go through the SFX
    // group.
    music.musicSource = &AddSource(owner, "MusicSource", engine::AudioMixerGroup::Music, true);
    music.UISource = &AddSource(owner, "UISource", engine::AudioMixerGroup::SFX, false);
}

}  // namespace content
