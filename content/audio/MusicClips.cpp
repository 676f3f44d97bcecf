#include "content/audio/MusicClips.h"

#include <array>
#include <vector>

#include "content/audio/SoundKit.h"
#include "engine/audio/ClipBuilder.h"
#include "engine/audio/Envelope.h"

namespace content {

namespace {

using engine::ClipBuilder;
using engine::Envelope;
using engine::Waveform;
using sound::Hz;

constexpr int kBars = 8;
// The harmony (pads, bass, arpeggio: soft waves, nothing above a few kilohertz) is rendered at
// half the music rate and brought up when it is laid down, for half the synthesis.
constexpr int kHarmonyRate = sound::kMusicRate / 2;

// One bar of harmony: the chord's notes and the bass root.
struct Bar {
    std::vector<int> chord;
    int root;
};

// A melody note on the eighth-note grid of the whole loop.
struct Step {
    int eighth;
    int note;
    float eighths;  // length
};

// Renders each distinct bar once at kHarmonyRate (`render` writes one bar's harmony from time
// 0, tails included) and lays it at every bar that repeats it: a repeated chord costs a copy.
template <class Render>
void LayBars(ClipBuilder& b, std::span<const Bar> bars, float barLength, Render render) {
    std::vector<engine::AudioClipPtr> rendered(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        for (std::size_t j = 0; j < i && !rendered[i]; ++j) {
            if (bars[j].chord == bars[i].chord && bars[j].root == bars[i].root)
                rendered[i] = rendered[j];
        }
        if (!rendered[i]) {
            ClipBuilder one(kHarmonyRate);
            render(one, bars[i]);
            rendered[i] = one.Build("bar");
        }
        b.Mix(*rendered[i], static_cast<float>(i) * barLength);
    }
}

void Melody(ClipBuilder& b, Waveform wave, std::span<const Step> steps, float eighth, float volume,
            const Envelope& envelope) {
    for (const Step& s : steps)
        b.Tone(wave, Hz(s.note), static_cast<float>(s.eighth) * eighth, s.eighths * eighth, volume,
               envelope);
}

}  // namespace

engine::AudioClipPtr BuildGameMusic() {
    constexpr float beat = 60.0f / 88.0f;
    constexpr float eighth = beat / 2;
    constexpr float bar = beat * 4;
    const std::array<Bar, kBars> bars{{
        {{57, 60, 64}, 45},      // Am
        {{53, 57, 60, 64}, 41},  // Fmaj7
        {{50, 53, 57, 64}, 38},  // Dm(add9)
        {{52, 56, 59, 62}, 40},  // E7, the tense turn
        {{57, 60, 64}, 45},      // Am
        {{53, 57, 60, 64}, 41},  // Fmaj7
        {{55, 59, 62}, 43},      // G
        {{52, 56, 59, 62}, 40},  // E7, back to the top
    }};

    ClipBuilder b(sound::kMusicRate, 88);
    const Envelope pluck{0.006f, 0.22f, 0.25f, 0.08f};
    const Envelope musicBox{0.004f, 0.3f, 0.0f, 0.12f};
    // Bass: eighth-note positions and intervals above the root.
    constexpr std::array<std::array<int, 3>, 5> bassLine{
        {{0, 0, 3}, {3, 0, 1}, {4, 12, 1}, {6, 0, 1}, {7, 7, 1}}};
    constexpr std::array<int, 8> arpOrder{0, 1, 2, 3, 2, 1, 2, 3};

    LayBars(b, bars, bar, [&](ClipBuilder& one, const Bar& h) {
        sound::Pad(one, h.chord, 0.0f, bar, 0.055f);
        for (const auto& [at, interval, length] : bassLine) {
            const float hz = Hz(h.root + interval);
            const float start = static_cast<float>(at) * eighth;
            const float held = static_cast<float>(length) * eighth * 0.9f;
            one.Tone(Waveform::Triangle, hz, start, held, 0.3f, pluck);
            one.Tone(Waveform::Sine, hz * 0.5f, start, held, 0.15f, pluck);
        }
        // The arpeggio climbs the chord an octave up, the fourth note being the root's octave
        // for three-note chords.
        for (int e = 0; e < 8; ++e) {
            const std::size_t k = static_cast<std::size_t>(arpOrder[static_cast<std::size_t>(e)]);
            const int note = k < h.chord.size() ? h.chord[k] + 12 : h.chord[0] + 24;
            one.Tone(Waveform::Sine, Hz(note), static_cast<float>(e) * eighth, eighth,
                     e % 2 == 0 ? 0.06f : 0.04f, musicBox);
        }
    });

    // A short tune over the second half: falling from the fifth, pulled up by the G sharp.
    constexpr std::array<Step, 12> tune{{{32, 76, 3},
                                         {35, 74, 1},
                                         {36, 72, 4},
                                         {40, 72, 2},
                                         {42, 69, 2},
                                         {44, 71, 3},
                                         {47, 74, 1},
                                         {48, 71, 2},
                                         {50, 67, 2},
                                         {56, 68, 3},
                                         {59, 71, 1},
                                         {60, 64, 4}}};
    Melody(b, Waveform::Triangle, tune, eighth, 0.1f, {0.03f, 0.2f, 0.6f, 0.3f});

    const engine::AudioClip kick = sound::Kick(sound::kMusicRate, 0.5f);
    const engine::AudioClip brush = sound::Snare(sound::kMusicRate, 0.15f);
    const engine::AudioClip hat = sound::HiHat(sound::kMusicRate, 0.05f);
    for (int i = 0; i < kBars; ++i) {
        const float t0 = static_cast<float>(i) * bar;
        b.Mix(kick, t0, 0.5f);
        b.Mix(kick, t0 + 2 * beat, 0.42f);
        if (i % 2 == 1)
            b.Mix(kick, t0 + 7 * eighth, 0.25f);
        b.Mix(brush, t0 + beat, 0.16f);
        b.Mix(brush, t0 + 3 * beat, 0.18f);
        for (int e = 0; e < 8; ++e)
            b.Mix(hat, t0 + static_cast<float>(e) * eighth, e % 2 == 1 ? 0.09f : 0.05f);
    }

    b.Loop(kBars * bar).Normalize(0.85f);
    return b.Build("gameMusic");
}

engine::AudioClipPtr BuildGetawayMusic() {
    constexpr float beat = 60.0f / 126.0f;
    constexpr float eighth = beat / 2;
    constexpr float bar = beat * 4;
    const std::array<Bar, kBars> bars{{
        {{52, 55, 59}, 40},  // Em
        {{52, 55, 60}, 36},  // C
        {{50, 55, 59}, 43},  // G
        {{50, 54, 57}, 38},  // D
        {{52, 55, 59}, 40},  // Em
        {{52, 55, 60}, 36},  // C
        {{52, 57, 60}, 45},  // Am
        {{51, 54, 59}, 47},  // B, pushing back into E minor
    }};

    ClipBuilder b(sound::kMusicRate, 126);
    const Envelope pump{0.004f, 0.12f, 0.4f, 0.04f};
    const Envelope stab{0.004f, 0.1f, 0.15f, 0.08f};
    LayBars(b, bars, bar, [&](ClipBuilder& one, const Bar& h) {
        sound::Pad(one, h.chord, 0.0f, bar, 0.03f);
        for (int e = 0; e < 8; ++e) {
            const float start = static_cast<float>(e) * eighth;
            const float hz = Hz(h.root + (e % 2 == 1 ? 12 : 0));
            one.Tone(Waveform::Triangle, hz, start, eighth * 0.8f, 0.3f, pump);
            // A little square for grit: the bass has to drive through the drums.
            one.Tone(Waveform::Square, hz, start, eighth * 0.8f, 0.045f, pump);
            if (e % 2 == 1) {
                for (int note : h.chord)
                    one.Tone(Waveform::Triangle, Hz(note + 12), start, eighth * 0.6f, 0.05f, stab);
            }
        }
    });

    constexpr std::array<Step, 14> riff{{{32, 71, 1},
                                         {33, 76, 1},
                                         {34, 79, 2},
                                         {36, 76, 2},
                                         {40, 79, 3},
                                         {43, 76, 1},
                                         {44, 79, 2},
                                         {48, 81, 1},
                                         {49, 79, 1},
                                         {50, 76, 2},
                                         {52, 72, 2},
                                         {56, 78, 3},
                                         {59, 75, 1},
                                         {60, 71, 4}}};
    const Envelope lead{0.01f, 0.15f, 0.5f, 0.15f};
    Melody(b, Waveform::Triangle, riff, eighth, 0.11f, lead);
    // The same line an octave down in a sine thickens it without brightening it.
    std::array<Step, riff.size()> under = riff;
    for (Step& s : under)
        s.note -= 12;
    Melody(b, Waveform::Sine, under, eighth, 0.05f, lead);

    const engine::AudioClip kick = sound::Kick(sound::kMusicRate, 1.0f);
    const engine::AudioClip snare = sound::Snare(sound::kMusicRate, 0.7f);
    const engine::AudioClip hat = sound::HiHat(sound::kMusicRate, 0.04f);
    const engine::AudioClip openHat = sound::HiHat(sound::kMusicRate, 0.25f);
    for (int i = 0; i < kBars; ++i) {
        const float t0 = static_cast<float>(i) * bar;
        for (int q = 0; q < 4; ++q)
            b.Mix(kick, t0 + static_cast<float>(q) * beat, 0.6f);
        b.Mix(snare, t0 + beat, 0.3f);
        b.Mix(snare, t0 + 3 * beat, 0.32f);
        for (int e = 0; e < 7; ++e)
            b.Mix(hat, t0 + static_cast<float>(e) * eighth, e % 2 == 1 ? 0.1f : 0.06f);
        b.Mix(openHat, t0 + 7 * eighth, 0.08f);
    }

    b.Loop(kBars * bar).Normalize(0.85f);
    return b.Build("getawayMusic");
}

}  // namespace content
