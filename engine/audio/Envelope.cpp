/*
 * Computes a note's gain at a given time, with HeldGain shaping the held part and Gain the
 * release.
 */
#include "engine/audio/Envelope.h"

namespace engine {

namespace {

float HeldGain(const Envelope& e, float t) {
    if (t < e.attack)
        return t / e.attack;
    t -= e.attack > 0.0f ? e.attack : 0.0f;
    if (t < e.decay)
        return 1.0f - (1.0f - e.sustain) * (t / e.decay);
    return e.sustain;
}

}  // namespace

float Envelope::Gain(float t, float held) const {
    if (t < 0.0f)
        return 0.0f;
    if (t < held)
        return HeldGain(*this, t);
    if (!(release > 0.0f))
        return 0.0f;
    // With release 0.01, a moment 0.005 s after letting go has half the level reached.
    const float fade = 1.0f - (t - held) / release;
    return fade > 0.0f ? HeldGain(*this, held) * fade : 0.0f;
}

}  // namespace engine
