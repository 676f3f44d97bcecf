#pragma once

#include "engine/audio/AudioClip.h"

namespace content {

// The game's two seamless music loops, composed in code.

// Night at the kerb, a little tense: A minor at 88 beats a minute, i-VI-iv-V with a music-box
// arpeggio, a plucked bass, brushed drums and a short tune in the second half.
engine::AudioClipPtr BuildGameMusic();

// The getaway, driving: E minor at 126 beats a minute, four-on-the-floor kick, octave-pumping
// bass, off-beat chord stabs and a lead riff over the second half.
engine::AudioClipPtr BuildGetawayMusic();

}  // namespace content
