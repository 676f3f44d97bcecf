#pragma once

#include "engine/scene/Component.h"

namespace engine {
class AudioMixer;
}

namespace game {

// Owns the on/off state of music and effects: keeps it in "MusicVolume" / "EffectsVolume" and
// applies it to the mixer's "Music" and "SFXVolume" attenuations. Driven by the six mute
// messages of the bus; the preferences are the truth, the mixer follows them.
class AudioManager : public engine::Component {
public:
    static constexpr float kOnDecibels = 0.0f;
    static constexpr float kOffDecibels = -80.0f;

    // The game's mixer (authored); it lives in the engine, so it outlives this component.
    engine::AudioMixer* masterMixer = nullptr;

    void MuteMusic();
    void UnmuteMusic();
    void MuteEffects();
    void UnmuteEffects();

    void OnMuteAll();
    void OnUnmuteAll();

    // Siblings may not exist yet. Subscribes, then applies the stored state, so both are in
    // place before the first frame. Throws std::logic_error without a mixer.
    void Awake() override;

private:
    void ApplyStoredState();
};

}  // namespace game
