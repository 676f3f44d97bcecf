/*
 * Checks the rumble patterns and the clock that plays them. A pattern is a list of steps, pulses
 * and pauses with a length in milliseconds. Start sets the kind and the start time, and Poll,
 * called with the current time, hands out a pulse once when it is due. VibrationPattern gives the
 * same rhythm as a plain list of lengths.
 */
#include <gtest/gtest.h>

#include "engine/haptics/RumblePattern.h"

using namespace engine;

TEST(RumblePattern, EveryKindIsAShortPatternThatStartsWithAPulse) {
    // The cast needs the kinds to be numbered from 0 without gaps.
    for (int k = 0; k < kHapticKindCount; ++k) {
        const auto kind = static_cast<HapticKind>(k);
        const auto steps = RumblePattern::For(kind);
        ASSERT_FALSE(steps.empty()) << HapticKindName(kind);
        // Checked after the ASSERT above because front() on an empty list is undefined.
        EXPECT_FALSE(steps.front().pause()) << HapticKindName(kind);
        std::uint32_t total = 0;
        for (const RumblePattern::Pulse& p : steps)
            total += p.milliseconds;
        EXPECT_LE(total, 400u) << HapticKindName(kind);
    }
}

TEST(RumblePattern, PulsesStartAtTheirTimesOnce) {
    const auto steps = RumblePattern::For(HapticKind::Success);
    ASSERT_EQ(steps.size(), 3u);  // pulse, pause, pulse
    RumblePattern p;
    p.Start(HapticKind::Success, 1000);
    const auto first = p.Poll(1000);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->high, steps[0].high);
    EXPECT_FALSE(p.Poll(1000));
    // A step starts where the lengths before it end, so the second pulse is due after the first
    // pulse and the pause.
    const std::uint32_t second = 1000 + steps[0].milliseconds + steps[1].milliseconds;
    EXPECT_FALSE(p.Poll(second - 1));  // the pause passes without a pulse
    const auto last = p.Poll(second);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->milliseconds, steps[2].milliseconds);
    EXPECT_FALSE(p.Poll(second + 1000));
    EXPECT_FALSE(p.playing());
}

// Polling for the first time when the third pulse is due skips the two before it, so a slow frame
// does not replay old pulses late. The third is the last one, so the pattern ends with it.
TEST(RumblePattern, ALongFrameGivesOnlyTheLatestPulseDue) {
    const auto steps = RumblePattern::For(HapticKind::Failure);
    RumblePattern p;
    p.Start(HapticKind::Failure, 0);
    const std::uint32_t third = steps[0].milliseconds + steps[1].milliseconds +
                                steps[2].milliseconds + steps[3].milliseconds;
    const auto due = p.Poll(third);
    ASSERT_TRUE(due);
    EXPECT_EQ(due->milliseconds, steps[4].milliseconds);
    EXPECT_FALSE(p.playing());
}

TEST(RumblePattern, ANewRequestCutsTheOldOneShort) {
    RumblePattern p;
    p.Start(HapticKind::Warning, 0);
    ASSERT_TRUE(p.Poll(0));
    p.Start(HapticKind::Selection, 10);
    const auto tick = p.Poll(10);
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->milliseconds, RumblePattern::For(HapticKind::Selection)[0].milliseconds);
    EXPECT_FALSE(p.Poll(10000));  // nothing left of the warning
}

// The start lies 16 ms before the 32-bit counter returns to 0. If the first two steps took 48 ms,
// second would be 32, a smaller number than start, so comparing plain times would go wrong; the
// elapsed time, taken as an unsigned difference, stays right.
TEST(RumblePattern, KeepsTimeAcrossTheTickCounterWrapping) {
    RumblePattern p;
    const std::uint32_t start = 0xFFFFFFF0u;
    p.Start(HapticKind::Success, start);
    ASSERT_TRUE(p.Poll(start));
    const auto steps = RumblePattern::For(HapticKind::Success);
    const std::uint32_t second = start + steps[0].milliseconds + steps[1].milliseconds;  // wraps
    EXPECT_FALSE(p.Poll(second - 1));
    EXPECT_TRUE(p.Poll(second));
}

TEST(RumblePattern, VibrationPatternKeepsTheRhythmAndFitsTheList) {
    std::uint32_t out[8] = {};
    for (int k = 0; k < kHapticKindCount; ++k) {
        const auto kind = static_cast<HapticKind>(k);
        const auto steps = RumblePattern::For(kind);
        // Pauses count as entries too. A rhythm longer than the 8 places would fail here, before
        // the loop could read past out.
        ASSERT_EQ(RumblePattern::VibrationPattern(kind, out), steps.size()) << HapticKindName(kind);
        for (std::size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(out[i], steps[i].milliseconds) << HapticKindName(kind) << " " << i;
    }
    // A list too short for the whole rhythm takes what fits, never past its end.
    std::uint32_t two[2] = {};
    EXPECT_EQ(RumblePattern::VibrationPattern(HapticKind::Failure, two), 2u);
    EXPECT_EQ(two[0], RumblePattern::For(HapticKind::Failure)[0].milliseconds);
}
