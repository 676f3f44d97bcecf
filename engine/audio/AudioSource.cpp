/*
 * Turns calls on a source into changes of state: its own clip's voice is kept here, while its
 * one-shot voices live in the audio system. The system pointer is set only while the source is
 * registered, so the playback calls check it before they touch one-shots or report an event.
 * Positions are moved on by the system, which reads volume and pitch as it goes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

using State = AudioVoice::State;

AudioSource::~AudioSource() {
    if (system_)
        system_->Remove(*this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == voice_.clip)
        return;
    // Reported before the voice changes, while the old clip is still there to be named.
    if (voice_.state != State::Stopped && system_)
        system_->Emit(AudioEvent::Kind::Stop, *this, voice_.clip.get(), volume_);
    voice_.state = State::Stopped;
    voice_.heldByGame = false;
    voice_.position = 0.0;
    voice_.clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // Testing for `> 0` sends NaN to 0 along with the negative values.
    volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch > 0.0f ? std::min(pitch, kMaxPitch) : 0.0f;
}

void AudioSource::Play() {
    if (!voice_.clip)
        return;
    if (!system_) {
        engine().log.Warning("audio source on " + gameObject().name() +
                             " is disabled and can not play");
        return;
    }
    voice_.position = 0.0;
    voice_.state = State::Playing;
    voice_.heldByGame = false;
    system_->Emit(AudioEvent::Kind::Play, *this, voice_.clip.get(), volume_);
}

void AudioSource::Pause() {
    if (!system_)
        return;
    bool any = system_->SetOneShots(*this, State::Playing, State::Paused) > 0;
    // What the game's pause holds becomes this source's own pause: it stays after the game's.
    system_->SetOneShots(*this, State::Paused, State::Paused);
    voice_.heldByGame = false;
    if (voice_.state == State::Playing) {
        voice_.state = State::Paused;
        any = true;
    }
    if (any)
        system_->Emit(AudioEvent::Kind::Pause, *this, voice_.clip.get(), volume_);
}

void AudioSource::UnPause() {
    if (!system_)
        return;
    // Also resumes voices the game's pause holds, and clears their mark, so the end of that pause
    // finds nothing left to do for them.
    bool any = system_->SetOneShots(*this, State::Paused, State::Playing) > 0;
    if (voice_.state == State::Paused) {
        voice_.state = State::Playing;
        voice_.heldByGame = false;
        any = true;
    }
    if (any)
        system_->Emit(AudioEvent::Kind::UnPause, *this, voice_.clip.get(), volume_);
}

void AudioSource::Stop() {
    // Worked out before the state is cleared, since a source that was already silent must not
    // report a Stop.
    const bool any = voice_.state != State::Stopped || (system_ && system_->HasOneShots(*this));
    voice_.state = State::Stopped;
    voice_.heldByGame = false;
    voice_.position = 0.0;
    if (!system_ || !any)
        return;
    system_->SetOneShots(*this, State::Playing, State::Stopped);
    system_->SetOneShots(*this, State::Paused, State::Stopped);
    system_->Emit(AudioEvent::Kind::Stop, *this, voice_.clip.get(), volume_);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        engine().log.Warning("audio source on " + gameObject().name() +
                             " was asked to play a one-shot without a clip");
        return;
    }
    if (!system_) {
        engine().log.Warning("audio source on " + gameObject().name() +
                             " is disabled and can not play");
        return;
    }
    const float scale = volumeScale > 0.0f ? volumeScale : 0.0f;
    // The event comes first because the next line moves the clip away. The voice gets the bare
    // scale, and the source's volume is multiplied in at each mix.
    system_->Emit(AudioEvent::Kind::OneShot, *this, clip.get(), volume_ * scale);
    system_->StartOneShot(*this, std::move(clip), scale);
}

float AudioSource::time() const {
    if (voice_.state == State::Stopped || !voice_.clip)
        return 0.0f;
    return static_cast<float>(voice_.position / voice_.clip->sampleRate());
}

void AudioSource::SetTime(float seconds) {
    if (voice_.state == State::Stopped || !voice_.clip)
        return;
    const double frame = static_cast<double>(seconds) * voice_.clip->sampleRate();
    // A position equal to the frame count is allowed: the next advance ends the clip there, or
    // wraps it to 0 if it loops.
    voice_.position =
        frame > 0.0 ? std::min(frame, static_cast<double>(voice_.clip->frames())) : 0.0;
}

void AudioSource::OnEnable() {
    // Registration has to come first, as Play refuses to run without a system.
    engine().audio.Add(*this);
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    // Must precede Remove: once the system pointer is gone, no Stop event can be sent.
    Stop();
    if (system_)
        system_->Remove(*this);
}

}  // namespace engine
