#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Envelope.h"
#include "engine/base/Random.h"

namespace engine {

// Sine, square, saw and triangle start at 0 or +1 and cycle at the tone's frequency; noise is
// a random level held for one cycle, so a high frequency hisses and a low one rumbles.
enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// One note of a sequence: hertz, seconds from the start of the clip, loudness 0..1.
struct Note {
    float frequency;
    float start;
    float duration;
    float volume = 1.0f;
};

// Composes a mono clip from synthesised tones, note sequences and other clips, for the game's
// procedural sounds and music. Each addition mixes over what is already there and the clip
// grows to hold it, release tails included; Build clamps the result to [-1, 1]. Bad arguments
// (negative times, frequencies not above 0) throw std::invalid_argument: they are content
// errors. Noise is drawn from the builder's own seeded generator, so a sound is the same on
// every run and building it does not disturb the game's random numbers.
class ClipBuilder {
public:
    static constexpr int kDefaultSampleRate = 44100;

    explicit ClipBuilder(int sampleRate = kDefaultSampleRate, std::uint64_t noiseSeed = 1);

    // Equal-tempered pitch of a MIDI note number: 69 is A4 at 440 Hz, 60 middle C.
    static float MidiToFrequency(int note);

    ClipBuilder& Tone(Waveform wave, float frequency, float start, float duration,
                      float volume = 1.0f, const Envelope& envelope = {});
    // A tone whose pitch slides linearly from one frequency to the other while it is held.
    ClipBuilder& Glide(Waveform wave, float fromFrequency, float toFrequency, float start,
                       float duration, float volume = 1.0f, const Envelope& envelope = {});
    // Every note as a tone of `wave` shaped by `envelope`.
    ClipBuilder& Sequence(Waveform wave, std::span<const Note> notes,
                          const Envelope& envelope = {});
    // Another clip mixed in from `start`, brought to this rate and to mono.
    ClipBuilder& Mix(const AudioClip& clip, float start, float volume = 1.0f);
    // Another clip mixed in at the current end.
    ClipBuilder& Append(const AudioClip& clip, float volume = 1.0f);
    // Silence added at the end.
    ClipBuilder& Silence(float seconds);
    // Makes the clip exactly `seconds` long for seamless looping: what rings on past the end
    // (release tails) is laid over the start instead of being cut off.
    ClipBuilder& Loop(float seconds);
    // Scales the clip so its loudest sample reaches `peak`; a silent clip stays silent.
    ClipBuilder& Normalize(float peak = 0.9f);

    int sampleRate() const { return sampleRate_; }
    int frames() const { return static_cast<int>(samples_.size()); }
    float length() const;
    AudioClipPtr Build(std::string name) const;

private:
    void Synthesise(Waveform wave, float from, float to, float start, float duration, float volume,
                    const Envelope& envelope);
    std::size_t FrameAt(float seconds) const;
    void Reach(std::size_t frames);

    int sampleRate_;
    Random noise_;
    std::vector<float> samples_;
};

}  // namespace engine
