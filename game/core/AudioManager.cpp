/*
 * Switches music and effects on or off, saving each choice as 1 or 0 and setting the matching
 * mixer attenuation. Awake subscribes to the mute messages and then replays the saved choices.
 * Both the messages and the replay end in the four single-channel methods, which write the
 * preference before the mixer, so the two stay in step.
 */
#include "game/core/AudioManager.h"

#include <stdexcept>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/Engine.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"

namespace game {

void AudioManager::Awake() {
    // Checked before subscribing, so the handlers can use masterMixer without testing it again.
    if (!masterMixer)
        throw std::logic_error("AudioManager '" + name() + "': masterMixer is not set");
    // Without a broker, Receive returns an empty stream, so GameEvents::Init has to run before
    // this for the messages to arrive.
    GameEvents::Receive<GameEvents::MuteMusic>()->TakeUntilDestroy(*this).Subscribe(
        this, &AudioManager::MuteMusic);
    GameEvents::Receive<GameEvents::UnmuteMusic>()->TakeUntilDestroy(*this).Subscribe(
        this, &AudioManager::UnmuteMusic);
    GameEvents::Receive<GameEvents::MuteEffect>()->TakeUntilDestroy(*this).Subscribe(
        this, &AudioManager::MuteEffects);
    GameEvents::Receive<GameEvents::UnmuteEffect>()->TakeUntilDestroy(*this).Subscribe(
        this, &AudioManager::UnmuteEffects);
    GameEvents::Receive<GameEvents::MuteAll>()->TakeUntilDestroy(*this).Subscribe(
        this, &AudioManager::OnMuteAll);
    GameEvents::Receive<GameEvents::UnmuteAll>()->TakeUntilDestroy(*this).Subscribe(
        this, &AudioManager::OnUnmuteAll);
    ApplyStoredState();
}

void AudioManager::ApplyStoredState() {
    auto& prefs = engine().prefs();
    // Any nonzero value means on, and the call writes it back as 1: a stored 5 becomes 1.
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
    // At -80 dB the amplitude is scaled to 0.0001; the 0 dB used for on leaves it unchanged.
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
