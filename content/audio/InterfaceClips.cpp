#include "content/audio/ClipSets.h"
#include "content/audio/GameClips.h"
#include "content/audio/SoundKit.h"
#include "engine/audio/ClipBuilder.h"
#include "engine/audio/Envelope.h"

namespace content {

namespace {

using engine::ClipBuilder;
using engine::Envelope;
using engine::Waveform;
using sound::Hz;
using sound::kEffectRate;
using sound::Ping;

// A small bell: the note with a quieter inharmonic partial that dies first.
void Bell(ClipBuilder& b, int note, float at, float tau, float volume) {
    const float hz = Hz(note);
    b.Mix(Ping(kEffectRate, hz, tau * 5, tau), at, volume);
    b.Mix(Ping(kEffectRate, hz * 2.76f, tau * 2, tau * 0.4f), at, volume * 0.3f);
}

}  // namespace

void BuildInterfaceClips(GameClips& clips) {
    {
        // Two bright bells a fifth apart over a coin shimmer.
        ClipBuilder b(kEffectRate, 21);
        Bell(b, 84, 0.0f, 0.12f, 0.7f);
        Bell(b, 91, 0.08f, 0.2f, 0.8f);
        b.Mix(sound::Noise(kEffectRate, 3, {0.25f, 0.002f, 0.06f, 5000.0f, 14000.0f, 0.0f}), 0.08f,
              0.15f);
        clips.purchase = sound::Finish(b, "purchase", 0.7f);
    }
    {
        ClipBuilder b(kEffectRate, 22);
        sound::Click(b, 0.0f, 0.6f, 1400.0f, 5);
        clips.uiClick = sound::Finish(b, "uiClick", 0.5f);
    }
    {
        ClipBuilder b(kEffectRate, 23);
        b.Mix(Ping(kEffectRate, 880.0f, 0.08f, 0.02f, 700.0f), 0.0f);
        clips.uiTap = sound::Finish(b, "uiTap", 0.45f);
    }
    {
        // A soft whoosh that opens onto a rising arpeggio.
        ClipBuilder b(kEffectRate, 24);
        b.Mix(sound::Noise(kEffectRate, 9, {0.5f, 0.25f, 0.12f, 200.0f, 600.0f, 5000.0f}), 0.0f,
              0.5f);
        constexpr int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            Bell(b, notes[i], 0.15f + 0.07f * static_cast<float>(i), 0.15f, 0.5f);
        clips.startScreenClose = sound::Finish(b, "startScreenClose", 0.7f);
    }
    {
        // A puff of air, then sparkles.
        ClipBuilder b(kEffectRate, 25);
        b.Mix(sound::Noise(kEffectRate, 13, {0.35f, 0.01f, 0.08f, 80.0f, 1200.0f, 300.0f}), 0.0f,
              0.8f);
        b.Mix(Ping(kEffectRate, 180.0f, 0.2f, 0.05f, 90.0f), 0.0f, 0.5f);
        constexpr int sparkle[] = {88, 91, 96, 93};
        for (int i = 0; i < 4; ++i)
            Bell(b, sparkle[i], 0.1f + 0.05f * static_cast<float>(i), 0.08f, 0.35f);
        clips.upgradeReveal = sound::Finish(b, "upgradeReveal", 0.75f);
    }
    {
        // A round, soft tap; callers vary its pitch so repeats do not drone.
        ClipBuilder b(kEffectRate, 26);
        b.Mix(Ping(kEffectRate, 620.0f, 0.09f, 0.025f, 480.0f), 0.0f);
        b.Mix(sound::Noise(kEffectRate, 17, {0.02f, 0.0005f, 0.004f, 1500.0f, 7000.0f, 0.0f}), 0.0f,
              0.5f);
        clips.tap = sound::Finish(b, "tap", 0.55f);
    }
    {
        ClipBuilder b(kEffectRate, 27);
        b.Glide(Waveform::Triangle, 700.0f, 520.0f, 0.0f, 0.05f, 0.6f,
                {0.002f, 0.05f, 0.0f, 0.02f});
        b.Mix(Ping(kEffectRate, 1400.0f, 0.05f, 0.012f), 0.0f, 0.3f);
        clips.button = sound::Finish(b, "button", 0.55f);
    }
    {
        // Two quick coin dings, the second higher.
        ClipBuilder b(kEffectRate, 28);
        Bell(b, 95, 0.0f, 0.08f, 0.6f);
        Bell(b, 100, 0.05f, 0.12f, 0.7f);
        clips.cash = sound::Finish(b, "cash", 0.55f);
    }
    {
        // C major, up the triad to a held top note over the full chord.
        ClipBuilder b(kEffectRate, 29);
        const Envelope brass{0.01f, 0.1f, 0.7f, 0.25f};
        constexpr int run[] = {72, 76, 79};
        for (int i = 0; i < 3; ++i) {
            const float at = 0.12f * static_cast<float>(i);
            b.Tone(Waveform::Triangle, Hz(run[i]), at, 0.1f, 0.4f, brass);
            b.Tone(Waveform::Sine, Hz(run[i] + 12), at, 0.1f, 0.15f, brass);
        }
        for (int note : {60, 64, 67, 72})
            b.Tone(Waveform::Triangle, Hz(note), 0.36f, 0.6f, 0.2f, {0.02f, 0.2f, 0.6f, 0.5f});
        b.Tone(Waveform::Triangle, Hz(84), 0.36f, 0.6f, 0.4f, {0.01f, 0.2f, 0.6f, 0.5f});
        b.Tone(Waveform::Sine, Hz(84), 0.36f, 0.6f, 0.2f, {0.01f, 0.2f, 0.6f, 0.5f});
        clips.missionWon = sound::Finish(b, "missionWon", 0.8f);
    }
}

}  // namespace content
