#pragma once

#include <string_view>

namespace engine {

// The two buses every source plays through.
enum class AudioMixerGroup { Music, SFX };

// The game's mixer: one attenuation in decibels per bus, exposed under the names "Music" and
// "SFXVolume". Attenuations are kept within [-80, +20] dB; -80 dB and below is silence.
class AudioMixer {
public:
    static constexpr float kSilentDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;
    static constexpr const char* kMusicParameter = "Music";
    static constexpr const char* kEffectsParameter = "SFXVolume";

    // False, changing nothing, for a name the mixer does not expose.
    bool SetFloat(std::string_view name, float decibels);
    // False, leaving `decibels` alone, for a name the mixer does not expose.
    bool GetFloat(std::string_view name, float& decibels) const;

    // Linear gain of a bus, from its attenuation.
    float Gain(AudioMixerGroup group) const { return gains_[Index(group)]; }

    // 10^(dB / 20), and exactly 0 at -80 dB or below so that "silent" really is.
    static float DecibelsToGain(float decibels);
    // The inverse, -80 dB for gains at or below 10^-4.
    static float GainToDecibels(float gain);

private:
    static int Index(AudioMixerGroup group) { return group == AudioMixerGroup::Music ? 0 : 1; }
    static int Find(std::string_view name);

    float decibels_[2] = {0.0f, 0.0f};
    float gains_[2] = {1.0f, 1.0f};
};

}  // namespace engine
