#pragma once

namespace engine {

// The attack-decay-sustain-release shape of a synthesised note: seconds for the three ramps and
// the sustain level (0..1). The note rises to 1 over `attack`, falls to `sustain` over `decay`,
// holds while the note is held and fades to 0 over `release` after it lets go. The defaults
// only soften the edges, so a bare tone does not click.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;

    // Gain `t` seconds after the note began, for a note held `held` seconds. A note let go
    // before it reached its sustain fades from the level it had reached.
    float Gain(float t, float held) const;
    // Seconds from the start of the note to silence.
    float Length(float held) const { return held + (release > 0.0f ? release : 0.0f); }
};

}  // namespace engine
