#include "engine/platform/sdl/SdlAudioBackend.h"

#include <stdexcept>
#include <string>

namespace engine {

SdlAudioBackend::SdlAudioBackend() {
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The device's own rate is taken as it is (the mixer resamples anyway); SDL converts the
    // sample format and channel count if the device wants others.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0)
        throw std::runtime_error(std::string("no audio device: ") + SDL_GetError());
    format_ = {have.freq, have.channels};
    // Two 60 Hz frames of mixing on top of one device buffer absorbs the frame loop's jitter.
    const auto rate = static_cast<std::size_t>(have.freq);
    const std::size_t latency = static_cast<std::size_t>(have.samples) + rate / 30;
    stream_ =
        std::make_unique<AudioStream>(have.channels, rate / 2, latency, 2 * latency + rate / 20);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing waits for a running callback, so the stream outlives every read of it.
    SDL_CloseAudioDevice(device_);
}

void SdlAudioBackend::Submit(std::span<const float> samples) {
    stream_->Push(samples);
}

void SDLCALL SdlAudioBackend::Callback(void* self, Uint8* bytes, int length) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const std::span<float> out(reinterpret_cast<float*>(bytes),
                               static_cast<std::size_t>(length) / sizeof(float));
    backend->stream_->Pull(out);
}

}  // namespace engine
