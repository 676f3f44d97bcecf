/*
 * Drives the frame clock by hand with chosen deltas and checks the scaled, unscaled and real-time
 * readings it derives from them.
 */
#include "engine/base/Time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Time, StartsAtZeroWithDefaults) {
    const Time time;
    EXPECT_EQ(0.0f, time.time());
    EXPECT_EQ(0, time.frameCount());
    EXPECT_EQ(1.0f, time.timeScale());
    EXPECT_FLOAT_EQ(0.02f, time.fixedDeltaTime());
    EXPECT_FLOAT_EQ(1.0f / 3.0f, time.maximumDeltaTime());
}

TEST(Time, BeginFrameAdvancesScaledAndUnscaledClocks) {
    Time time;
    time.BeginFrame(0.1f);
    // The new scale affects only later frames: 0.1 * 1 + 0.1 * 0.5 gives 0.15 of game time,
    // against 0.2 unscaled.
    time.SetTimeScale(0.5f);
    time.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(0.05f, time.deltaTime());
    EXPECT_FLOAT_EQ(0.1f, time.unscaledDeltaTime());
    EXPECT_FLOAT_EQ(0.15f, time.time());
    EXPECT_FLOAT_EQ(0.2f, time.unscaledTime());
    EXPECT_FLOAT_EQ(0.2f, time.realtimeSinceStartup());
    EXPECT_EQ(2, time.frameCount());
}

TEST(Time, ZeroScalePausesGameTimeAndNegativeScaleIsZero) {
    Time time;
    time.SetTimeScale(-2.0f);
    EXPECT_EQ(0.0f, time.timeScale());
    time.BeginFrame(0.1f);
    EXPECT_EQ(0.0f, time.deltaTime());
    EXPECT_EQ(0.0f, time.time());
    EXPECT_FLOAT_EQ(0.1f, time.unscaledTime());
}

TEST(Time, LongRealDeltaIsClampedToTheMaximum) {
    Time time;
    time.SetTimeScale(2.0f);
    time.BeginFrame(5.0f);
    EXPECT_FLOAT_EQ(1.0f / 3.0f, time.unscaledDeltaTime());
    // The limit applies before the scale, so 5 s becomes 1/3 and then 2/3, above the maximum
    // itself. Real time still counts the full 5 s.
    EXPECT_FLOAT_EQ(2.0f / 3.0f, time.deltaTime());
    EXPECT_FLOAT_EQ(5.0f, time.realtimeSinceStartup());
    time.BeginFrame(-1.0f);
    EXPECT_EQ(0.0f, time.unscaledDeltaTime());
}

TEST(Time, LongSessionsKeepSmallDeltas) {
    Time time;
    // 216000 frames make one hour; a plain float total would gather rounding error from such small
    // steps.
    for (int i = 0; i < 60 * 60 * 60; ++i) {
        time.BeginFrame(1.0f / 60.0f);
    }
    EXPECT_NEAR(3600.0f, time.time(), 0.01f);
}

}  // namespace
}  // namespace engine
