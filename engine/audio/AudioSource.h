#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;

// Plays clips from an object: its own clip (Play, Pause, UnPause, Stop, with a play position
// in `time`) and any number of one-shots laid over it. Volume, pitch, mute and bus are read
// live while voices play. Only an enabled source on an active object plays; disabling it stops
// everything it plays.
class AudioSource : public Component {
public:
    static constexpr float kMaxPitch = 3.0f;

    ~AudioSource() override;

    AudioMixerGroup outputAudioMixerGroup = AudioMixerGroup::SFX;
    bool loop = false;  // applies to the source's own clip; one-shots never loop
    bool mute = false;  // silences every voice of the source; they keep their place
    // Plays the clip each time the source becomes enabled.
    bool playOnAwake = false;

    const AudioClipPtr& clip() const { return voice_.clip; }
    // A different clip stops the source's own clip (one-shots play on).
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    // Speed and tone together: 2 plays twice as fast, an octave up. Clamped to 0..kMaxPitch.
    void SetPitch(float pitch);

    // Plays the clip from its start, replacing what it was playing (paused or not). Does
    // nothing without a clip; warns on a disabled source.
    void Play();
    // Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // Stops the clip and the one-shots; time goes back to 0.
    void Stop();
    // Plays `clip` once at volume × volumeScale over whatever the source is playing, without
    // touching its own clip or time.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    // True while the source's own clip plays (not while paused, not for one-shots alone).
    bool isPlaying() const { return voice_.state == AudioVoice::State::Playing; }
    bool isPaused() const { return voice_.state == AudioVoice::State::Paused; }
    // Seconds into the own clip, running with unscaled time × pitch (on while the time scale is
    // 0); 0 when stopped, and after a clip ends by itself.
    float time() const;
    // Moves a playing or paused clip to `seconds` (clamped to the clip); ignored when stopped.
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    AudioVoice voice_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    AudioSystem* system_ = nullptr;  // set while enabled
    int slot_ = -1;
};

}  // namespace engine
