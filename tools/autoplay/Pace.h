#pragma once

#include <cstdint>

#include "engine/base/Random.h"

namespace tools {

// How fast and how surely the autoplay player plays, in one place. `Perfect` is the player that
// knows every answer and never hesitates: each field at the value that changes nothing in the
// phases' own timings. `Human` is a casual phone player, the player the missions' difficulty is
// tuned against: it reacts, pauses between taps, drags at a finger's speed, searches, shifts its
// grip and learns each seat box by getting it wrong once.
struct Pace {
    // Seconds from a new puzzle or screen showing to the first touch on it.
    float reaction = 0;
    // Seconds added to each pause between two taps, on top of what the part's own animation
    // takes: the eye goes to the next part.
    float tapPause = 0;
    // Either way, as a share of the above, by which each reaction and pause varies (from the
    // run's seed, so a seed gives the same run).
    float jitter = 0;
    // Screen heights per second a finger drags or slides at most (a slide onto a screw, a cable
    // end carried to another, the hammer's swing up, a stroke of a chip's hatch).
    float fingerSpeed = 1e9f;
    // The slim jim's search: its sweep speed as a share of the perfect sweep's, and its rows as
    // many times further apart, so that a pass can slide past the lock and the next pass, between
    // the rows of the one before, finds it.
    float sweepShare = 1;
    float rowSpread = 1;
    // A hold (a screw turning out, the blowtorch on the clamp) lets go once when this share of it
    // is done (0: never), and comes back this many seconds later.
    float letGoAt = 0;
    float letGoFor = 0;
    // The first time a kind of seat box comes up in a run, its order is got wrong once (the
    // first two steps swapped), as a player who has not seen that box yet would.
    bool firstBoxWrong = false;

    static constexpr Pace Perfect() { return {}; }
    static constexpr Pace Human() {
        Pace p;
        p.reaction = 0.6f;
        p.tapPause = 0.25f;
        p.jitter = 0.25f;
        // A deliberate drag to a target, about a third of the height of a phone's screen a second.
        p.fingerSpeed = 0.35f;
        p.sweepShare = 0.5f;
        p.rowSpread = 2;
        p.letGoAt = 0.5f;
        p.letGoFor = 0.5f;
        p.firstBoxWrong = true;
        return p;
    }
};

// The pace in play, with its own seeded random source (apart from the game's, so that the
// pace does not change what the game draws).
class Pacer {
public:
    explicit Pacer(Pace pace = Pace::Perfect(), std::uint64_t seed = 0)
        : pace_(pace), random_(seed ^ 0x9ace5eedULL) {}

    const Pace& pace() const { return pace_; }
    // Seconds before the first touch on a puzzle or screen that just showed.
    float Reaction() { return Vary(pace_.reaction); }
    // The pause after a tap: the phase's own `gap` and the player's pause on top.
    float TapGap(float gap) { return gap + Vary(pace_.tapPause); }
    // A speed in screen heights per second, no faster than the finger.
    float Speed(float speed) const { return speed < pace_.fingerSpeed ? speed : pace_.fingerSpeed; }

private:
    float Vary(float seconds) {
        if (seconds <= 0)
            return 0;
        return seconds * (1 + pace_.jitter * random_.Range(-1.0f, 1.0f));
    }

    Pace pace_;
    engine::Random random_;
};

}  // namespace tools
