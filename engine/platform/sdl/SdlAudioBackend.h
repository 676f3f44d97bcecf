#pragma once

#include <SDL2/SDL_audio.h>

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/platform/sdl/AudioStream.h"

namespace engine {

// The sound card: the audio system mixes on the main thread once a frame and Submits here; the
// pieces go through a lock-free stream to SDL's audio callback, which only copies them out. The
// SDL audio subsystem must be initialised while it exists.
class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kDeviceFrames = 512;  // about 11 ms per callback

    // Opens the default output device; throws std::runtime_error when there is none.
    SdlAudioBackend();
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
    ~SdlAudioBackend() override;

    AudioFormat format() const override { return format_; }
    void Submit(std::span<const float> samples) override;
    void OnEvent(const AudioEvent&) override {}

    const AudioStream& stream() const { return *stream_; }

private:
    static void SDLCALL Callback(void* self, Uint8* bytes, int length);

    SDL_AudioDeviceID device_ = 0;
    AudioFormat format_;
    std::unique_ptr<AudioStream> stream_;
};

}  // namespace engine
