#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/platform/FrameSystem.h"

namespace engine {

class AudioSource;
class Time;

// Plays the enabled audio sources: advances their clips and one-shots at the end of every
// frame by the frame's unscaled delta (so audio runs on while the time scale is 0; the game
// silences it through the mixer when it needs to) and, when the backend asks for sound, mixes
// them through the mixer's bus gains into the backend's format. A sound started during a frame
// has played that frame's delta when the frame ends.
class AudioSystem : public FrameSystem {
public:
    // One-shots playing at once; a further one replaces the oldest.
    static constexpr int kOneShotVoices = 32;
    // Longest piece handed to the backend in one Submit.
    static constexpr int kMixChunkFrames = 1024;

    explicit AudioSystem(const Time& time);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() override;

    AudioMixer mixer;

    AudioBackend& backend() { return *backend_; }
    // Null puts back a NullAudioBackend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    // Moves every playing voice on by `seconds`: mixed and submitted when the backend has a
    // sample rate (a fraction of a frame left over is carried to the next call), by the clock
    // alone otherwise.
    void Advance(float seconds);

    // Mixes the next out.size() / format.channels frames of every playing voice into `out`
    // (overwritten, interleaved) at format.sampleRate and moves the voices on by as much.
    // Each voice is resampled by linear interpolation at pitch × clip rate / output rate and
    // scaled by its source's volume, its volume scale and its bus gain; a muted source still
    // advances. The sum is clamped to [-1, 1]. Throws std::invalid_argument for a format with
    // no sample rate or channels.
    void Mix(std::span<float> out, AudioFormat format);

    // Voices playing now, sources' own clips and one-shots together (paused ones not counted).
    int playingVoices() const;

    // The game paused behind a menu: every sound effect playing now (sources' own clips, looping
    // or not, and one-shots) holds where it is, and false lets exactly those go on. Music plays
    // on, and so does anything started while paused (the menu's own clicks). A held clip that
    // its source plays again, stops or pauses itself meanwhile is the source's again.
    void SetGamePaused(bool paused);
    bool gamePaused() const { return gamePaused_; }
    int sourceCount() const { return static_cast<int>(sources_.size()); }

    void Render() override;

private:
    friend class AudioSource;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void StartOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale);
    // Moves the source's one-shots in state `from` to `to` (Stopped releases them); returns
    // how many there were.
    int SetOneShots(const AudioSource& source, AudioVoice::State from, AudioVoice::State to);
    bool HasOneShots(const AudioSource& source) const;
    void Emit(AudioEvent::Kind kind, const AudioSource& source, const AudioClip* clip,
              float volume);
    void EndOwnClip(AudioSource& source);
    static void Release(AudioVoice& voice);

    const Time& time_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::array<AudioVoice, kOneShotVoices> oneShots_;
    std::vector<float> mixBuffer_;
    double carryFrames_ = 0.0;
    bool gamePaused_ = false;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
