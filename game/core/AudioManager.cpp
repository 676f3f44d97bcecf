/*
 * Turns the bus's mute and unmute messages into stored preferences and mixer levels. Each
 * single-channel operation writes its preference, then sets the matching mixer parameter; start-up
 * and the mute-all pair go through these same four, so preference and mixer change together.
 */
#include "game/core/AudioManager.h"

#include <stdexcept>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/Engine.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"

namespace game {

void AudioManager::Awake() {
    // Checked before subscribing, because the handlers use the mixer without a check of their own.
    if (!masterMixer)
        throw std::logic_error("AudioManager '" + name() + "': masterMixer is not set");
    GameEvents::Subscribe<GameEvents::MuteMusic>(*this, &AudioManager::MuteMusic);
    GameEvents::Subscribe<GameEvents::UnmuteMusic>(*this, &AudioManager::UnmuteMusic);
    GameEvents::Subscribe<GameEvents::MuteEffect>(*this, &AudioManager::MuteEffects);
    GameEvents::Subscribe<GameEvents::UnmuteEffect>(*this, &AudioManager::UnmuteEffects);
    GameEvents::Subscribe<GameEvents::MuteAll>(*this, &AudioManager::OnMuteAll);
    GameEvents::Subscribe<GameEvents::UnmuteAll>(*this, &AudioManager::OnUnmuteAll);
    ApplyStoredState();
}

void AudioManager::ApplyStoredState() {
    auto& prefs = engine().prefs();
    // Whatever is not 0 counts as on, and the call writes the preference back, so another non-zero
    // value ends up as 1.
    if (ReadPref(prefs, PrefKeys::MusicVolume) != 0)
        UnmuteMusic();
    else
        MuteMusic();
    if (ReadPref(prefs, PrefKeys::EffectsVolume) != 0)
        UnmuteEffects();
    else
        MuteEffects();
}

void AudioManager::MuteMusic() {
    WritePref(engine().prefs(), PrefKeys::MusicVolume, 0);
    // As an amplitude, -80 dB is 10^(-80/20) = 0.0001 of full level, while the 0 dB of the on
    // state leaves the channel unchanged.
    masterMixer->SetFloat(engine::AudioMixer::kMusicParameter, kOffDecibels);
}

void AudioManager::UnmuteMusic() {
    WritePref(engine().prefs(), PrefKeys::MusicVolume, 1);
    masterMixer->SetFloat(engine::AudioMixer::kMusicParameter, kOnDecibels);
}

void AudioManager::MuteEffects() {
    WritePref(engine().prefs(), PrefKeys::EffectsVolume, 0);
    masterMixer->SetFloat(engine::AudioMixer::kEffectsParameter, kOffDecibels);
}

void AudioManager::UnmuteEffects() {
    WritePref(engine().prefs(), PrefKeys::EffectsVolume, 1);
    masterMixer->SetFloat(engine::AudioMixer::kEffectsParameter, kOnDecibels);
}

// Through the single-channel operations, so a rewarded video stores both channels as off and
// then both as on, whatever the player had chosen before.
void AudioManager::OnMuteAll() {
    MuteMusic();
    MuteEffects();
}

void AudioManager::OnUnmuteAll() {
    UnmuteMusic();
    UnmuteEffects();
}

}  // namespace game
