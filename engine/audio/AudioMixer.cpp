/*
 * Keeps each bus's decibels and linear gain side by side, so that SetFloat does the conversion
 * once and Gain only reads the result.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

// Turns an exposed name into the array index, or -1; the match is exact and case-sensitive.
int AudioMixer::Find(std::string_view name) {
    if (name == kMusicParameter)
        return Index(AudioMixerGroup::Music);
    if (name == kEffectsParameter)
        return Index(AudioMixerGroup::SFX);
    return -1;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const int i = Find(name);
    if (i < 0)
        return false;
    // Written so that NaN lands on silence rather than spreading into the mix.
    const float clamped = !(decibels > kSilentDecibels) ? kSilentDecibels
                          : decibels > kMaxDecibels     ? kMaxDecibels
                                                        : decibels;
    // Both arrays must change together, or GetFloat and Gain would disagree.
    decibels_[i] = clamped;
    gains_[i] = DecibelsToGain(clamped);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const int i = Find(name);
    if (i < 0)
        return false;
    decibels = decibels_[i];
    return true;
}

// For example -20 dB gives 0.1, 0 dB gives 1 and +20 dB gives 10. The negated test sends NaN to 0.
float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels))
        return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    // Also keeps zero, negative and NaN gains away from log10. The limit matches the floor: 20 *
    // log10(0.0001) is -80.
    if (!(gain > 1e-4f))
        return kSilentDecibels;
    return 20.0f * std::log10(gain);
}

}  // namespace engine
