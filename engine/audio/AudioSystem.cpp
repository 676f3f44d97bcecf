/*
 * Moves every playing voice on by unscaled time and mixes it for the backend. Each frame's seconds
 * become a number of output frames, which are mixed and submitted in chunks; when the backend
 * wants no mixing, the same voices advance by the clock alone. Sources register while enabled and
 * hold their own voice, whereas one-shots share a pool of voices that point back to their source.
 * A voice in the Playing state has a clip, and a pool voice in use has a registered source, which
 * is why removing a source releases its one-shots.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

constexpr std::size_t kReservedSources = 64;

// Moves a voice on by `delta` clip frames; true when a non-looping voice ran off its end.
bool Step(AudioVoice& voice, double delta, bool loop) {
    const double frames = voice.clip->frames();
    // An empty clip counts as finished even when looping, which also keeps a zero divisor away
    // from fmod.
    if (frames <= 0.0)
        return true;
    voice.position += delta;
    if (voice.position >= frames) {
        if (!loop)
            return true;
        // With 100 frames, position 95 and a delta of 10, a loop lands on 5. fmod also copes with
        // a delta longer than the whole clip.
        voice.position = std::fmod(voice.position, frames);
    }
    return false;
}

// Adds `frames` output frames of the voice into `out`; true when it ran off its end.
bool MixVoice(AudioVoice& voice, float* out, int frames, int channels, int outRate, float gain,
              float pitch, bool loop) {
    // Returning true leaves the stored position as it was, so the caller has to reset or release
    // the voice.
    const AudioClip& clip = *voice.clip;
    const int clipFrames = clip.frames();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output moves 0.5 a
    // frame, so resampling and pitch are one operation.
    const double step = static_cast<double>(pitch) * clip.sampleRate() / outRate;
    // A silent voice skips the mixing but still moves on, so it is in the right place when it
    // becomes audible again.
    if (gain == 0.0f || clipFrames == 0)
        return Step(voice, step * frames, loop);
    const int clipChannels = clip.channels();
    const std::int16_t* data = clip.pcm().data();
    // The 16-bit scale folds into the gain.
    gain /= AudioClip::kFullScale;
    // A mono clip goes to every output channel and a mono output takes the average of the
    // clip's channels; otherwise output channel c reads clip channel c modulo the clip's count.
    const bool downmix = channels == 1 && clipChannels > 1;
    const float downmixGain = gain / static_cast<float>(clipChannels);
    double pos = voice.position;
    for (int i = 0; i < frames; ++i) {
        if (pos >= clipFrames) {
            if (!loop)
                return true;
            // The step can exceed the length of a very short clip, so taking the length off once
            // might not be enough.
            pos = std::fmod(pos, static_cast<double>(clipFrames));
        }
        const int i0 = static_cast<int>(pos);
        const float frac = static_cast<float>(pos - i0);
        // Past the last frame a looping clip reads its first, a finishing one silence.
        const int i1 = i0 + 1 < clipFrames ? i0 + 1 : (loop ? 0 : -1);
        const std::int16_t* a = data + static_cast<std::ptrdiff_t>(i0) * clipChannels;
        const std::int16_t* b =
            i1 >= 0 ? data + static_cast<std::ptrdiff_t>(i1) * clipChannels : nullptr;
        // Linear interpolation between neighbouring frames: at position 2.25, stored values of 100
        // and 200 give 125.
        auto at = [&](int c) {
            const auto va = static_cast<float>(a[c]);
            return va + ((b ? static_cast<float>(b[c]) : 0.0f) - va) * frac;
        };
        float* o = out + static_cast<std::ptrdiff_t>(i) * channels;
        if (clipChannels == 1) {
            const float value = gain * at(0);
            for (int c = 0; c < channels; ++c)
                o[c] += value;
        } else if (downmix) {
            float sum = 0.0f;
            for (int k = 0; k < clipChannels; ++k)
                sum += at(k);
            o[0] += downmixGain * sum;
        } else {
            for (int c = 0; c < channels; ++c)
                o[c] += gain * at(c < clipChannels ? c : c % clipChannels);
        }
        pos += step;
    }
    // Kept in fractions of a frame, so the next chunk carries on without a jump in the waveform.
    voice.position = pos;
    if (pos >= clipFrames) {
        if (!loop)
            return true;
        voice.position = std::fmod(pos, static_cast<double>(clipFrames));
    }
    return false;
}

float GainOf(const AudioSource& source, const AudioMixer& mixer) {
    // Worked out afresh for each mixed chunk, so changes to mute, volume or bus gain reach voices
    // already playing. Mute gives exactly 0, which takes the short path in MixVoice.
    return source.mute ? 0.0f : source.volume() * mixer.Gain(source.outputAudioMixerGroup);
}

}  // namespace

AudioSystem::AudioSystem(const Time& time)
    : time_(time), backend_(std::make_unique<NullAudioBackend>()) {
    sources_.reserve(kReservedSources);
}

AudioSystem::~AudioSystem() {
    // Sources may outlive the system; with the pointer cleared, their destructors and playback
    // calls leave it alone.
    for (AudioSource* s : sources_) {
        s->system_ = nullptr;
        s->slot_ = -1;
    }
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The leftover fraction was counted at the old backend's sample rate and means nothing at the
    // new one.
    carryFrames_ = 0.0;
}

void AudioSystem::Render() {
    Advance(time_.unscaledDeltaTime());
}

void AudioSystem::Advance(float seconds) {
    // Written this way round so that NaN is turned away together with zero and negative times.
    if (!(seconds > 0.0f))
        return;
    const AudioFormat format = backend_->format();
    if (format.sampleRate > 0 && format.channels > 0) {
        // The fraction of a frame is carried over so that rounding never adds up to drift. At
        // 44100 Hz, 1/64 s is 689.0625 frames: 689 are mixed and 0.0625 is kept, so every
        // sixteenth such call mixes 690.
        carryFrames_ += static_cast<double>(seconds) * format.sampleRate;
        auto frames = static_cast<long long>(carryFrames_);
        carryFrames_ -= static_cast<double>(frames);
        const auto chunk = static_cast<std::size_t>(kMixChunkFrames * format.channels);
        // The buffer only grows, so later frames reuse it without allocating.
        if (mixBuffer_.size() < chunk)
            mixBuffer_.resize(chunk);
        while (frames > 0) {
            const int n = static_cast<int>(std::min<long long>(frames, kMixChunkFrames));
            const std::span<float> piece(mixBuffer_.data(),
                                         static_cast<std::size_t>(n * format.channels));
            Mix(piece, format);
            backend_->Submit(piece);
            frames -= n;
        }
        return;
    }
    // Ending a clip calls the backend from inside this loop, and the one in Mix, so its OnEvent
    // must not enable or disable sources: that would change the vector being walked.
    for (AudioSource* source : sources_) {
        AudioSource& s = *source;
        AudioVoice& v = s.voice_;
        if (v.state != AudioVoice::State::Playing)
            continue;
        // Measured in clip frames, the unit of a voice's position: half a second of a 44100 Hz
        // clip at pitch 2 is 44100 frames.
        const double delta = static_cast<double>(seconds) * s.pitch() * v.clip->sampleRate();
        if (Step(v, delta, s.loop))
            EndOwnClip(s);
    }
    for (AudioVoice& v : oneShots_) {
        if (v.state != AudioVoice::State::Playing)
            continue;
        const double delta =
            static_cast<double>(seconds) * v.source->pitch() * v.clip->sampleRate();
        // A one-shot that runs out goes back to the pool without an End event, which is kept for a
        // source's own clip.
        if (Step(v, delta, false))
            Release(v);
    }
}

void AudioSystem::Mix(std::span<float> out, AudioFormat format) {
    if (format.sampleRate <= 0 || format.channels <= 0)
        throw std::invalid_argument("audio mix needs a sample rate and channels");
    // Voices add to what is in the buffer, so it has to start from silence.
    std::fill(out.begin(), out.end(), 0.0f);
    const int frames = static_cast<int>(out.size() / static_cast<std::size_t>(format.channels));
    for (AudioSource* source : sources_) {
        AudioSource& s = *source;
        AudioVoice& v = s.voice_;
        if (v.state != AudioVoice::State::Playing)
            continue;
        if (MixVoice(v, out.data(), frames, format.channels, format.sampleRate, GainOf(s, mixer),
                     s.pitch(), s.loop))
            EndOwnClip(s);
    }
    for (AudioVoice& v : oneShots_) {
        if (v.state != AudioVoice::State::Playing)
            continue;
        const AudioSource& s = *v.source;
        if (MixVoice(v, out.data(), frames, format.channels, format.sampleRate,
                     GainOf(s, mixer) * v.volumeScale, s.pitch(), false))
            Release(v);
    }
    // Several loud voices can add up to more than full scale. The limit is applied to the finished
    // sum, as clamping after each voice would make the result depend on their order.
    for (float& x : out)
        x = std::clamp(x, -1.0f, 1.0f);
}

int AudioSystem::playingVoices() const {
    int n = 0;
    for (const AudioSource* s : sources_) {
        if (s->isPlaying())
            ++n;
    }
    for (const AudioVoice& v : oneShots_) {
        if (v.state == AudioVoice::State::Playing)
            ++n;
    }
    return n;
}

void AudioSystem::SetGamePaused(bool paused) {
    if (paused == gamePaused_)
        return;
    gamePaused_ = paused;
    using State = AudioVoice::State;
    // Only SFX voices take part, so music plays on. Pausing takes playing voices and marks them as
    // held; resuming takes only paused voices that still carry the mark.
    const State from = paused ? State::Playing : State::Paused;
    const State to = paused ? State::Paused : State::Playing;
    // Only voices in the state they were left in change: a source that paused itself before
    // stays paused, one that played again meanwhile is not held.
    const auto flip = [&](AudioVoice& v, const AudioSource& s) {
        if (s.outputAudioMixerGroup != AudioMixerGroup::SFX || v.state != from ||
            v.heldByGame == paused)
            return false;
        v.state = to;
        v.heldByGame = paused;
        return true;
    };
    for (AudioSource* source : sources_) {
        bool any = flip(source->voice_, *source);
        for (AudioVoice& v : oneShots_) {
            if (v.source == source && flip(v, *source))
                any = true;
        }
        // One event covers the source's own clip and all its one-shots.
        if (any)
            Emit(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::UnPause, *source,
                 source->voice_.clip.get(), source->volume());
    }
}

void AudioSystem::Add(AudioSource& source) {
    if (source.system_)
        return;
    source.system_ = this;
    source.slot_ = static_cast<int>(sources_.size());
    sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    if (source.system_ != this)
        return;
    // Pool voices point at the source, so they must be released before it can go away.
    SetOneShots(source, AudioVoice::State::Playing, AudioVoice::State::Stopped);
    SetOneShots(source, AudioVoice::State::Paused, AudioVoice::State::Stopped);
    const auto slot = static_cast<std::size_t>(source.slot_);
    // The last source fills the gap, which keeps removal at constant cost but changes the order.
    // If the removed source is itself the last, these lines assign it to itself, so its slot may
    // be cleared only afterwards.
    sources_[slot] = sources_.back();
    sources_[slot]->slot_ = source.slot_;
    sources_.pop_back();
    source.system_ = nullptr;
    source.slot_ = -1;
}

void AudioSystem::StartOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale) {
    AudioVoice* voice = nullptr;
    // Takes the first stopped voice. With none free, it takes over the one with the lowest serial,
    // the one started longest ago, whether playing or paused; the sound it cuts off is not
    // reported.
    for (AudioVoice& v : oneShots_) {
        if (v.state == AudioVoice::State::Stopped) {
            voice = &v;
            break;
        }
        if (!voice || v.serial < voice->serial)
            voice = &v;
    }
    voice->clip = std::move(clip);
    voice->position = 0.0;
    voice->volumeScale = volumeScale;
    voice->state = AudioVoice::State::Playing;
    voice->heldByGame = false;
    voice->source = &source;
    voice->serial = ++serial_;
}

// Returns how many voices were in `from`, so callers can tell whether anything happened. Calling
// it with the same state twice changes only the game's hold, which it clears.
int AudioSystem::SetOneShots(const AudioSource& source, AudioVoice::State from,
                             AudioVoice::State to) {
    int n = 0;
    for (AudioVoice& v : oneShots_) {
        if (v.source != &source || v.state != from)
            continue;
        ++n;
        v.heldByGame = false;
        if (to == AudioVoice::State::Stopped)
            Release(v);
        else
            v.state = to;
    }
    return n;
}

bool AudioSystem::HasOneShots(const AudioSource& source) const {
    for (const AudioVoice& v : oneShots_) {
        if (v.source == &source && v.state != AudioVoice::State::Stopped)
            return true;
    }
    return false;
}

void AudioSystem::Emit(AudioEvent::Kind kind, const AudioSource& source, const AudioClip* clip,
                       float volume) {
    // The clip may be null, as when a source with only one-shots is paused; its name is then
    // empty.
    backend_->OnEvent({kind, source.gameObject().name(), clip ? clip->name() : std::string_view(),
                       source.outputAudioMixerGroup, volume, source.pitch(), time_.frameCount()});
}

void AudioSystem::EndOwnClip(AudioSource& source) {
    // The voice is reset before the event goes out, so a backend that looks at the source finds it
    // stopped at time 0. The clip stays, ready for the next Play.
    source.voice_.state = AudioVoice::State::Stopped;
    source.voice_.heldByGame = false;
    source.voice_.position = 0.0;
    Emit(AudioEvent::Kind::End, source, source.voice_.clip.get(), source.volume());
}

void AudioSystem::Release(AudioVoice& voice) {
    // Gives up the voice's share of the clip, so a finished sound does not keep its samples in
    // memory.
    voice.clip.reset();
    voice.state = AudioVoice::State::Stopped;
    voice.heldByGame = false;
    voice.source = nullptr;
}

}  // namespace engine
