#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/audio/AudioMixer.h"

namespace engine {

// Output a backend wants mixed: frames per second and interleaved channels. A sample rate of 0
// asks for no mixing at all; the voices then advance by the clock alone.
struct AudioFormat {
    int sampleRate = 0;
    int channels = 2;
};

// Something a source did, as the audio system tells its backend. The names are valid only
// during the call.
struct AudioEvent {
    // End: a source's own clip reached its end and stopped by itself.
    enum class Kind { Play, OneShot, Pause, UnPause, Stop, End };

    Kind kind;
    std::string_view source;  // the source's object name
    std::string_view clip;
    AudioMixerGroup group;
    float volume;  // the source's volume, times the volume scale for a one-shot
    float pitch;
    std::int64_t frame;
};

// Where the audio system's output goes. Mixing runs on the main thread at the end of every
// frame; a device backend queues what Submit hands it (SDL_QueueAudio, or a ring that its
// audio callback drains), so the audio thread never touches sources or voices.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual AudioFormat format() const = 0;
    // The mixed frames of the time just played, interleaved in format(); several calls a frame
    // when the frame was long. Never called while format().sampleRate is 0.
    virtual void Submit(std::span<const float> samples) = 0;
    virtual void OnEvent(const AudioEvent& event) = 0;
};

}  // namespace engine
