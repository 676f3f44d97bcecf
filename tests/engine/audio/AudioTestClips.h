#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

// Clips with numbers that are easy to follow: a low sample rate, so a second is 100 frames.
namespace audiotest {

inline constexpr int kRate = 100;

inline engine::AudioClipPtr Constant(std::string name, float seconds, float value = 0.5f,
                                     int rate = kRate) {
    const auto frames = static_cast<std::size_t>(seconds * static_cast<float>(rate) + 0.5f);
    return std::make_shared<const engine::AudioClip>(std::move(name), rate, 1,
                                                     std::vector<float>(frames, value));
}

inline engine::AudioClipPtr Samples(std::string name, std::vector<float> samples, int channels = 1,
                                    int rate = kRate) {
    return std::make_shared<const engine::AudioClip>(std::move(name), rate, channels,
                                                     std::move(samples));
}

}  // namespace audiotest
