/*
 * Synthesises the sounds of breaking into a car, from door and window to screws, torch, clamp and
 * ring dial. Each block is independent: it makes its own builder, layers pings, noise, clicks and
 * tones at offsets in seconds, and stores the finished clip in one field of the caller's struct.
 * Random generators are local to a block or helper, so an extra draw changes the later draws of
 * that sound but leaves the other clips alone.
 */
#include "content/audio/ClipSets.h"
#include "content/audio/GameClips.h"
#include "content/audio/SoundKit.h"
#include "engine/audio/ClipBuilder.h"
#include "engine/audio/Envelope.h"
#include "engine/base/Random.h"

namespace content {

namespace {

using engine::ClipBuilder;
using engine::Waveform;
using sound::kEffectRate;
using sound::Noise;
using sound::Ping;

// Wood-and-metal strain: a buzzy low tone whose pitch wanders, in short grains.
void Creak(ClipBuilder& b, float at, float seconds, float fromHz, float toHz, float volume,
           std::uint64_t seed) {
    engine::Random random(seed);
    // The division is cut to whole grains: 0.5 s gives 16 of them, which fill 0.48 s. Anything
    // shorter than one 0.03 s grain gives none, so the loop is skipped and the creak is silent.
    const int grains = static_cast<int>(seconds / 0.03f);
    for (int i = 0; i < grains; ++i) {
        // Runs from 0 to just under 1, so toHz itself is not reached. With 16 grains from 170 to
        // 230 Hz, the last one is centred on 170 + 60 * 15/16 = 226.25 Hz before the random wander
        // of up to 6 percent.
        const float along = static_cast<float>(i) / static_cast<float>(grains);
        const float hz = (fromHz + (toHz - fromHz) * along) * random.Range(0.94f, 1.06f);
        b.Tone(Waveform::Saw, hz, at + 0.03f * static_cast<float>(i), 0.03f,
               volume * random.Range(0.5f, 1.0f), {0.008f, 0.0f, 1.0f, 0.012f});
    }
}

// A low knock of something solid meeting something solid.
void Thunk(ClipBuilder& b, float at, float volume, float hz) {
    // The last argument follows hz, so knocks of different pitch keep the same proportions: 180
    // passes 108, and 140 passes 84. The noise layer below takes no part of hz and changes only in
    // volume.
    b.Mix(Ping(kEffectRate, hz, 0.2f, 0.04f, hz * 0.6f), at, volume);
    b.Mix(Noise(kEffectRate, 31, {0.06f, 0.001f, 0.015f, 0.0f, 1500.0f, 0.0f}), at, volume * 0.6f);
}

}  // namespace

void BuildHeistClips(GameClips& clips) {
    {
        ClipBuilder b(kEffectRate, 41);
        sound::Click(b, 0.0f, 0.7f, 2200.0f, 1);
        // Shares its start of 0.07 s with the knock below, so the two are heard as one heavier
        // second click; move them together.
        sound::Click(b, 0.07f, 0.9f, 1600.0f, 2);
        Thunk(b, 0.07f, 0.4f, 180.0f);
        // The text repeats the field name by hand. ByName searches its own table and not this
        // text, so a mismatch would not show up there.
        clips.doorUnlock = sound::Finish(b, "doorUnlock", 0.7f);
    }
    {
        ClipBuilder b(kEffectRate, 42);
        Thunk(b, 0.0f, 0.8f, 140.0f);
        sound::Click(b, 0.0f, 0.5f, 900.0f, 3);
        Creak(b, 0.12f, 0.5f, 170.0f, 230.0f, 0.12f, 4);
        b.Mix(Noise(kEffectRate, 5, {0.6f, 0.1f, 0.2f, 100.0f, 900.0f, 0.0f}), 0.1f, 0.3f);
        clips.doorOpen = sound::Finish(b, "doorOpen", 0.75f);
    }
    {
        ClipBuilder b(kEffectRate, 43);
        b.Tone(Waveform::Sine, 1760.0f, 0.0f, 0.06f, 0.8f, {0.002f, 0.0f, 1.0f, 0.02f});
        b.Tone(Waveform::Square, 1760.0f, 0.0f, 0.06f, 0.06f, {0.002f, 0.0f, 1.0f, 0.02f});
        clips.slimJimBeep = sound::Finish(b, "slimJimBeep", 0.45f);
    }
    {
        ClipBuilder b(kEffectRate, 44);
        b.Tone(Waveform::Sine, 1760.0f, 0.0f, 0.07f, 0.7f, {0.002f, 0.0f, 1.0f, 0.02f});
        // The first note has the pitch of slimJimBeep, and this one answers about a fourth higher
        // (2349 / 1760 is roughly 4/3). It starts 20 ms after the first note's 0.07 s, together
        // with the click.
        b.Tone(Waveform::Sine, 2349.0f, 0.09f, 0.14f, 0.7f, {0.002f, 0.05f, 0.6f, 0.06f});
        sound::Click(b, 0.09f, 0.5f, 1200.0f, 6);
        clips.slimJimFound = sound::Finish(b, "slimJimFound", 0.6f);
    }
    {
        // The blow, the burst of glass, then shards tinkling down.
        ClipBuilder b(kEffectRate, 45);
        b.Mix(Ping(kEffectRate, 95.0f, 0.3f, 0.07f, 60.0f), 0.0f, 0.8f);
        b.Mix(Noise(kEffectRate, 7, {0.6f, 0.001f, 0.12f, 2000.0f, 14000.0f, 0.0f}), 0.0f, 1.0f);
        b.Mix(Noise(kEffectRate, 8, {0.25f, 0.001f, 0.05f, 0.0f, 3000.0f, 0.0f}), 0.0f, 0.5f);
        engine::Random random(46);
        for (int i = 0; i < 28; ++i) {
            // Multiplying two draws crowds the shards towards the blow and leaves a thin tail: two
            // draws of 0.5 give 0.02 + 0.75 * 0.25, about 0.21 s, where a single draw would give
            // about 0.4 s.
            const float at = 0.02f + 0.75f * random.Value() * random.Value();
            const float hz = random.Range(2200.0f, 6500.0f);
            b.Mix(Ping(kEffectRate, hz, 0.2f, random.Range(0.02f, 0.07f)), at,
                  random.Range(0.08f, 0.25f));
        }
        clips.windowBreak = sound::Finish(b, "windowBreak", 0.9f);
    }

    {
        ClipBuilder b(kEffectRate, 47);
        b.Mix(Ping(kEffectRate, 1320.0f, 0.15f, 0.04f), 0.0f, 0.7f);
        b.Mix(Ping(kEffectRate, 1980.0f, 0.12f, 0.03f), 0.0f, 0.35f);
        clips.sliderHit = sound::Finish(b, "sliderHit", 0.6f);
    }
    {
        // A short low buzz, two detuned squares: wrong, but not harsh.
        ClipBuilder b(kEffectRate, 48);
        const engine::Envelope buzz{0.005f, 0.1f, 0.6f, 0.06f};
        b.Tone(Waveform::Square, 110.0f, 0.0f, 0.22f, 0.25f, buzz);
        // The 6.5 Hz gap to the tone above makes the pair beat 6.5 times a second, a bit over one
        // beat in 0.22 s. The sine at 55 Hz sits an octave below the first square.
        b.Tone(Waveform::Square, 116.5f, 0.0f, 0.22f, 0.25f, buzz);
        b.Tone(Waveform::Sine, 55.0f, 0.0f, 0.22f, 0.4f, buzz);
        clips.sliderMiss = sound::Finish(b, "sliderMiss", 0.55f);
    }
    {
        ClipBuilder b(kEffectRate, 49);
        sound::Click(b, 0.0f, 0.8f, 1100.0f, 9);
        b.Mix(Noise(kEffectRate, 10, {0.25f, 0.05f, 0.08f, 400.0f, 1500.0f, 4000.0f}), 0.03f, 0.5f);
        sound::Click(b, 0.26f, 0.9f, 700.0f, 11);
        clips.sliderUnlock = sound::Finish(b, "sliderUnlock", 0.7f);
    }
    {
        ClipBuilder b(kEffectRate, 50);
        sound::Click(b, 0.0f, 1.0f, 900.0f, 12);
        Thunk(b, 0.0f, 0.5f, 220.0f);
        clips.sliderFinalClick = sound::Finish(b, "sliderFinalClick", 0.7f);
    }

    {
        // Ratchet clicks every 60 ms over a faint grind, for as long as a screw takes.
        ClipBuilder b(kEffectRate, 51);
        engine::Random random(52);
        // 70 clicks at 0.06 s apart span 4.2 s, the last starting at 4.14 s. The grind mixed in
        // after the loop is given the same 4.2 s, so change the count, the spacing and that length
        // together.
        for (int i = 0; i < 70; ++i) {
            const float at = 0.06f * static_cast<float>(i);
            b.Mix(Ping(kEffectRate, random.Range(2600.0f, 3200.0f), 0.03f, 0.006f), at, 0.35f);
            // Passes a different number for each click, 53 to 122, so the noise bursts are not all
            // requested with the same arguments.
            b.Mix(Noise(kEffectRate, 53 + static_cast<std::uint64_t>(i),
                        {0.02f, 0.001f, 0.005f, 1500.0f, 8000.0f, 0.0f}),
                  at, 0.3f);
        }
        b.Mix(sound::SteadyNoise(kEffectRate, 54, 4.2f, 300.0f, 2000.0f, 3.0f), 0.0f, 0.08f);
        clips.screwTurn = sound::Finish(b, "screwTurn", 0.5f);
    }
    {
        ClipBuilder b(kEffectRate, 55);
        b.Mix(Ping(kEffectRate, 3100.0f, 0.3f, 0.06f), 0.0f, 0.5f);
        // 4270 is about 1.38 times 3100, not a whole multiple, which makes the pair ring like
        // struck metal rather than a musical note.
        b.Mix(Ping(kEffectRate, 4270.0f, 0.2f, 0.04f), 0.0f, 0.3f);
        sound::Click(b, 0.0f, 0.5f, 1500.0f, 13);
        clips.screwOut = sound::Finish(b, "screwOut", 0.6f);
    }
    {
        ClipBuilder b(kEffectRate, 56);
        Creak(b, 0.0f, 0.45f, 140.0f, 210.0f, 0.2f, 14);
        clips.leverCreak = sound::Finish(b, "leverCreak", 0.55f);
    }
    {
        ClipBuilder b(kEffectRate, 57);
        b.Mix(Noise(kEffectRate, 15, {0.12f, 0.001f, 0.02f, 0.0f, 2500.0f, 0.0f}), 0.0f, 0.8f);
        b.Mix(Ping(kEffectRate, 160.0f, 0.2f, 0.05f, 80.0f), 0.0f, 0.8f);
        // The lid bounces at 0.15, 0.22 and 0.29 s with volumes 0.3, 0.22 and 0.14. The volume
        // falls by 0.08 a step, so a fifth bounce would come out negative.
        for (int i = 0; i < 3; ++i)
            sound::Click(b, 0.15f + 0.07f * static_cast<float>(i),
                         0.3f - 0.08f * static_cast<float>(i), 600.0f,
                         16 + static_cast<std::uint64_t>(i));
        clips.lidPop = sound::Finish(b, "lidPop", 0.8f);
    }
    {
        ClipBuilder b(kEffectRate, 58);
        b.Mix(Noise(kEffectRate, 19, {0.3f, 0.01f, 0.1f, 800.0f, 5000.0f, 1500.0f}), 0.0f, 0.6f);
        // The knock and the click both land at 0.22 s, while the scrape that began at 0 leads up
        // to them.
        Thunk(b, 0.22f, 0.8f, 200.0f);
        sound::Click(b, 0.22f, 0.6f, 1000.0f, 20);
        clips.ignitionJam = sound::Finish(b, "ignitionJam", 0.75f);
    }

    {
        ClipBuilder b(kEffectRate, 59);
        b.Mix(sound::SteadyNoise(kEffectRate, 21, 2.0f, 150.0f, 1800.0f, 2.0f), 0.0f);
        clips.torchIdle = sound::Finish(b, "torchIdle", 0.35f);
    }
    {
        // A hotter, brighter roar with crackles; made whole-loop so it repeats without a seam.
        ClipBuilder b(kEffectRate, 60);
        b.Mix(sound::SteadyNoise(kEffectRate, 22, 1.5f, 400.0f, 6000.0f, 6.0f), 0.0f);
        engine::Random random(61);
        // Crackles start no later than 1.48 s, which leaves 20 ms before the loop point at 1.5 s.
        for (int i = 0; i < 30; ++i)
            b.Mix(Noise(kEffectRate, 62 + static_cast<std::uint64_t>(i),
                        {0.01f, 0.0005f, 0.003f, 3000.0f, 12000.0f, 0.0f}),
                  random.Range(0.0f, 1.48f), random.Range(0.3f, 0.8f));
        // Comes after all the layers are mixed and before Finish. Its length equals that of the
        // noise bed, so the two must change together.
        b.Loop(1.5f);
        clips.torchCut = sound::Finish(b, "torchCut", 0.55f);
    }
    {
        ClipBuilder b(kEffectRate, 63);
        b.Mix(Noise(kEffectRate, 23, {0.05f, 0.0005f, 0.01f, 1000.0f, 12000.0f, 0.0f}), 0.0f, 1.0f);
        b.Mix(Ping(kEffectRate, 820.0f, 0.6f, 0.15f), 0.0f, 0.35f);
        b.Mix(Ping(kEffectRate, 1310.0f, 0.4f, 0.1f), 0.0f, 0.25f);
        Thunk(b, 0.1f, 0.7f, 120.0f);
        clips.clampSnap = sound::Finish(b, "clampSnap", 0.85f);
    }

    {
        ClipBuilder b(kEffectRate, 64);
        sound::Click(b, 0.0f, 0.6f, 3000.0f, 24);
        clips.dialTick = sound::Finish(b, "dialTick", 0.4f);
    }
    {
        ClipBuilder b(kEffectRate, 65);
        sound::Click(b, 0.0f, 0.9f, 1200.0f, 25);
        Thunk(b, 0.0f, 0.3f, 300.0f);
        clips.ringClick = sound::Finish(b, "ringClick", 0.6f);
    }
    {
        ClipBuilder b(kEffectRate, 66);
        sound::Click(b, 0.0f, 0.8f, 900.0f, 26);
        // Notes 84, 88 and 91 form a rising C major triad, 80 ms apart. The fourth argument of
        // Ping grows from 0.15 to 0.25, so the top note dies away slowest.
        b.Mix(Ping(kEffectRate, sound::Hz(84), 0.6f, 0.15f), 0.08f, 0.45f);
        b.Mix(Ping(kEffectRate, sound::Hz(88), 0.6f, 0.18f), 0.16f, 0.45f);
        b.Mix(Ping(kEffectRate, sound::Hz(91), 0.8f, 0.25f), 0.24f, 0.5f);
        clips.ringUnlock = sound::Finish(b, "ringUnlock", 0.7f);
    }
}

}  // namespace content
