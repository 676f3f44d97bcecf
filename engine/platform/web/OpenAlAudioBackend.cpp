/*
 * Streams blocks of stereo float samples through one OpenAL source as 16-bit buffers. A fixed pool
 * circulates: Submit first reclaims played buffers into free_, then Queue takes one, fills it and
 * hands it to the source. buffers_ keeps all the names for deletion, while free_ holds just those
 * not queued.
 */
#include "engine/platform/web/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

OpenAlAudioBackend::OpenAlAudioBackend() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        throw std::runtime_error("no audio device");
    const ALCint attributes[] = {ALC_FREQUENCY, kSampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        throw std::runtime_error("no audio context");
    }
    device_ = device;
    context_ = context;
    alGenSources(1, &source_);
    buffers_.resize(kBuffers);
    alGenBuffers(kBuffers, buffers_.data());
    free_ = buffers_;
    // A frame at 30 per second is 1600 frames of two channels; room for a long frame too.
    pcm_.reserve(static_cast<std::size_t>(kSampleRate) / 5 * 2);
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // OpenAL refuses to delete a buffer still attached to a source, so the source is stopped and
    // emptied first.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlAudioBackend::Reclaim() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        free_.push_back(buffer);
    }
}

void OpenAlAudioBackend::Queue(const std::int16_t* data, std::size_t count) {
    if (free_.empty()) {
        ++dropped_;  // the page fell far behind: this piece is skipped rather than piled up
        return;
    }
    const ALuint buffer = free_.back();
    free_.pop_back();
    alBufferData(buffer, AL_FORMAT_STEREO16, data,
                 static_cast<ALsizei>(count * sizeof(std::int16_t)), kSampleRate);
    alSourceQueueBuffers(source_, 1, &buffer);
}

void OpenAlAudioBackend::Submit(std::span<const float> samples) {
    Reclaim();
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // True on the first call and again after the queue ran dry, which stops the source.
    const bool starting = state != AL_PLAYING;
    if (starting) {
        // 48000 * 60 / 1000 is 2880 frames, or 5760 zero samples over two channels.
        pcm_.assign(static_cast<std::size_t>(kSampleRate * kLeadMs / 1000) * 2, 0);
        Queue(pcm_.data(), pcm_.size());
    }
    pcm_.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Without the clamp a sample of 1.5 would overflow 16 bits; with it, it becomes 32767, and
        // -1.5 becomes -32767.
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        pcm_[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    Queue(pcm_.data(), pcm_.size());
    // Started after queueing, since a source with nothing queued stops at once.
    if (starting)
        alSourcePlay(source_);
}

}  // namespace engine
