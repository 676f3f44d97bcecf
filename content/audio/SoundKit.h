#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipBuilder.h"

namespace content::sound {

// Building blocks of the game's procedural sounds: short mono pieces that a ClipBuilder mixes
// into place. Each piece is computed sample by sample at `rate`, so pieces made once (a drum
// hit, say) can be laid down many times for the cost of a copy.

inline constexpr int kMusicRate = 22050;  // soft music needs no more, and builds twice as fast
inline constexpr int kEffectRate = 44100;

inline float Hz(int midiNote) {
    return engine::ClipBuilder::MidiToFrequency(midiNote);
}

// A sine partial falling away exponentially (`tau` seconds to about a third), gliding
// exponentially from `hz` to `hzEnd` over its length when hzEnd > 0: bells, ticks, thumps.
engine::AudioClip Ping(int rate, float hz, float seconds, float tau, float hzEnd = 0.0f);

// How a noise burst sounds: one-pole filters darken it above `highCut` hertz and thin it below
// `lowCut` (0 keeps the lows); it rises over `attack` and falls away with `tau`.
struct NoiseShape {
    float seconds = 0.1f;
    float attack = 0.001f;
    float tau = 0.03f;
    float lowCut = 0.0f;
    float highCut = 8000.0f;
    // Where the low-pass cut-off ends up by the last sample, for sweeps; 0 keeps it still.
    float highCutEnd = 0.0f;
};
engine::AudioClip Noise(int rate, std::uint64_t seed, const NoiseShape& shape);

// Noise that holds a steady level for `seconds` and loops without a seam: the part past the
// end is faded out and laid over a faded-in start. `wobble` hertz sways the level a little.
engine::AudioClip SteadyNoise(int rate, std::uint64_t seed, float seconds, float lowCut,
                              float highCut, float wobble);

// A mechanical click: a very short bright tick with a pitched body.
void Click(engine::ClipBuilder& b, float at, float volume, float bodyHz, std::uint64_t seed);

// Drum hits, made once per loop and mixed at every hit.
engine::AudioClip Kick(int rate, float punch);
engine::AudioClip Snare(int rate, float brightness);
engine::AudioClip HiHat(int rate, float seconds);

// A held chord: each note as two slightly detuned soft voices (sine and triangle), slow attack
// and release so chords blend into each other.
void Pad(engine::ClipBuilder& b, std::span<const int> midiNotes, float start, float duration,
         float volume);

// Brings the clip to `peak` and builds it under `name`: every effect is levelled on its own,
// so how loud it sits among the others is its peak.
engine::AudioClipPtr Finish(engine::ClipBuilder& b, const char* name, float peak);

}  // namespace content::sound
