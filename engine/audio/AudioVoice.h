#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource;

// One clip being played: a source's own clip, or a one-shot in the audio system's pool.
struct AudioVoice {
    enum class State : unsigned char { Stopped, Playing, Paused };

    AudioClipPtr clip;
    double position = 0.0;  // in frames of the clip, fractional when pitched
    float volumeScale = 1.0f;
    State state = State::Stopped;
    bool heldByGame =
        false;  // paused with the game (AudioSystem::SetGamePaused), not by its source
    AudioSource* source = nullptr;  // the one-shot's source; unused for a source's own clip
    std::uint64_t serial = 0;       // start order, so the oldest one-shot gives way
};

}  // namespace engine
