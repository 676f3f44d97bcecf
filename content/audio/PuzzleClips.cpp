/*
 * Synthesises the puzzle sound effects, one block per clip. Each block makes its own 44.1 kHz
 * builder, lays noise, pings, clicks and tones into it at offsets in seconds, then passes it to
 * sound::Finish and stores the result in clips. Finish rescales the whole mix, so layer volumes
 * only set the balance inside a clip and its last argument sets the loudness. Blocks share no
 * builder and can be reordered freely.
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

// An electric crackle: a burst of tiny bright clicks over a falling buzz.
void Zap(ClipBuilder& b, float at, float seconds, float volume, std::uint64_t seed) {
    engine::Random random(seed);
    // Eighty sparks a second, rounded down: 0.3 s gives 24, 0.1 s gives 8. Under an eightieth of a
    // second only the buzz remains.
    const int sparks = static_cast<int>(seconds * 80.0f);
    // Multiplying two random values crowds the sparks towards the start, so the crackle thins out.
    // Each spark needs its own seed, or the same click would repeat at different volumes.
    for (int i = 0; i < sparks; ++i)
        b.Mix(Noise(kEffectRate, seed + static_cast<std::uint64_t>(i),
                    {0.008f, 0.0005f, 0.002f, 2500.0f, 14000.0f, 0.0f}),
              at + seconds * random.Value() * random.Value(), volume * random.Range(0.4f, 1.0f));
    b.Glide(Waveform::Square, 240.0f, 90.0f, at, seconds * 0.8f, volume * 0.12f,
            {0.002f, seconds * 0.8f, 0.0f, 0.03f});
}

}  // namespace

void BuildPuzzleClips(GameClips& clips) {
    {
        ClipBuilder b(kEffectRate, 71);
        b.Mix(Ping(kEffectRate, 1050.0f, 0.06f, 0.012f, 800.0f), 0.0f, 0.6f);
        sound::Click(b, 0.0f, 0.5f, 500.0f, 30);
        clips.buttonPress = sound::Finish(b, "buttonPress", 0.55f);
    }
    {
        ClipBuilder b(kEffectRate, 72);
        sound::Click(b, 0.0f, 0.7f, 1600.0f, 31);
        sound::Click(b, 0.018f, 1.0f, 900.0f, 32);
        clips.switchFlip = sound::Finish(b, "switchFlip", 0.6f);
    }
    {
        ClipBuilder b(kEffectRate, 73);
        // Zap scales both clicks and buzz by its volume, so with no other layer here the 0.6
        // cancels out in Finish.
        Zap(b, 0.0f, 0.3f, 0.6f, 33);
        clips.switchEffect = sound::Finish(b, "switchEffect", 0.6f);
    }
    {
        // Pulled out of its clip: a scrape and a small squeak up.
        ClipBuilder b(kEffectRate, 74);
        b.Mix(Noise(kEffectRate, 34, {0.12f, 0.02f, 0.04f, 600.0f, 4000.0f, 0.0f}), 0.0f, 0.5f);
        b.Glide(Waveform::Triangle, 500.0f, 900.0f, 0.02f, 0.08f, 0.3f, {0.01f, 0.0f, 1.0f, 0.03f});
        sound::Click(b, 0.1f, 0.6f, 1300.0f, 35);
        clips.fuseRemove = sound::Finish(b, "fuseRemove", 0.6f);
    }
    {
        // Seated: a solid clunk, and the circuit hums into life.
        ClipBuilder b(kEffectRate, 75);
        sound::Click(b, 0.0f, 1.0f, 700.0f, 36);
        b.Mix(Ping(kEffectRate, 200.0f, 0.15f, 0.03f, 120.0f), 0.0f, 0.6f);
        // The hum is 100 Hz plus its octave under one envelope, starting 30 ms late so the clunk
        // is heard first.
        b.Tone(Waveform::Triangle, 100.0f, 0.03f, 0.25f, 0.15f, {0.05f, 0.1f, 0.5f, 0.15f});
        b.Tone(Waveform::Sine, 200.0f, 0.03f, 0.25f, 0.1f, {0.05f, 0.1f, 0.5f, 0.15f});
        clips.fuseSeat = sound::Finish(b, "fuseSeat", 0.65f);
    }
    {
        ClipBuilder b(kEffectRate, 76);
        // The cut-off sweeps from 2500 down to 1200 Hz, so the scrape darkens before the click at
        // 0.18 s.
        b.Mix(Noise(kEffectRate, 37, {0.2f, 0.03f, 0.06f, 300.0f, 2500.0f, 1200.0f}), 0.0f, 0.6f);
        sound::Click(b, 0.18f, 0.7f, 800.0f, 38);
        clips.hatch = sound::Finish(b, "hatch", 0.6f);
    }
    {
        ClipBuilder b(kEffectRate, 77);
        b.Mix(Noise(kEffectRate, 39, {0.08f, 0.01f, 0.03f, 1200.0f, 6000.0f, 0.0f}), 0.0f, 0.5f);
        sound::Click(b, 0.06f, 0.8f, 1800.0f, 40);
        clips.chipPull = sound::Finish(b, "chipPull", 0.6f);
    }
    {
        ClipBuilder b(kEffectRate, 78);
        sound::Click(b, 0.0f, 0.9f, 1500.0f, 41);
        // Two notes seven semitones apart, a rising fifth; the second starts at 0.06 + 0.06 = 0.12
        // s, where the first one's duration ends.
        b.Tone(Waveform::Sine, sound::Hz(88), 0.06f, 0.06f, 0.25f, {0.003f, 0.0f, 1.0f, 0.05f});
        b.Tone(Waveform::Sine, sound::Hz(95), 0.12f, 0.08f, 0.25f, {0.003f, 0.0f, 1.0f, 0.08f});
        clips.chipSeat = sound::Finish(b, "chipSeat", 0.6f);
    }
    {
        // A quarter turn of a metal elbow: two ratchet clicks and a low clank.
        ClipBuilder b(kEffectRate, 79);
        sound::Click(b, 0.0f, 0.6f, 1300.0f, 42);
        sound::Click(b, 0.05f, 0.7f, 1100.0f, 43);
        // 430 and 1180 Hz are not in a whole-number ratio, which makes the clank metallic rather
        // than a musical note.
        b.Mix(Ping(kEffectRate, 430.0f, 0.3f, 0.07f), 0.05f, 0.3f);
        b.Mix(Ping(kEffectRate, 1180.0f, 0.2f, 0.04f), 0.05f, 0.15f);
        clips.pipeTurn = sound::Finish(b, "pipeTurn", 0.6f);
    }
    {
        // Power reaching a piece: a rising hum with a small spark.
        ClipBuilder b(kEffectRate, 80);
        b.Glide(Waveform::Triangle, 70.0f, 140.0f, 0.0f, 0.3f, 0.4f, {0.03f, 0.1f, 0.6f, 0.1f});
        b.Glide(Waveform::Sine, 140.0f, 280.0f, 0.0f, 0.3f, 0.25f, {0.03f, 0.1f, 0.6f, 0.1f});
        Zap(b, 0.0f, 0.1f, 0.3f, 44);
        clips.pipePower = sound::Finish(b, "pipePower", 0.6f);
    }
    {
        // The whole line powered: a major chord swelling over the hum.
        ClipBuilder b(kEffectRate, 81);
        b.Glide(Waveform::Triangle, 60.0f, 120.0f, 0.0f, 0.6f, 0.3f, {0.05f, 0.2f, 0.7f, 0.3f});
        // MIDI notes for C, E, G and the C above, entering 0.2 s into the rising hum.
        for (int note : {72, 76, 79, 84})
            b.Tone(Waveform::Sine, sound::Hz(note), 0.2f, 0.5f, 0.18f, {0.08f, 0.1f, 0.8f, 0.4f});
        clips.pipesComplete = sound::Finish(b, "pipesComplete", 0.7f);
    }
}

}  // namespace content
