/*
 * Checks how FixedStepper turns frame times of varying length into steps of 0.02 s. A frame starts
 * with Time::BeginFrame, then the stepper's BeginFrame plans the steps, and Step is called until
 * it returns false. Time left over carries on into the next frame.
 */
#include "engine/base/FixedStepper.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Runs frames of the given real delta and returns the steps each frame ran.
std::vector<int> RunFrames(Time& time, FixedStepper& stepper, float delta, int frames) {
    std::vector<int> steps;
    for (int i = 0; i < frames; ++i) {
        time.BeginFrame(delta);
        const int planned = stepper.BeginFrame(time);
        int ran = 0;
        while (stepper.Step(time)) {
            ++ran;
        }
        // The number announced by BeginFrame must match the steps that really run.
        EXPECT_EQ(planned, ran);
        steps.push_back(ran);
    }
    return steps;
}

int Sum(const std::vector<int>& v) {
    int total = 0;
    for (int n : v) {
        total += n;
    }
    return total;
}

TEST(FixedStepper, FrameOfExactlyOneStepRunsOneStep) {
    Time time;
    FixedStepper stepper;
    for (int steps : RunFrames(time, stepper, 0.02f, 500)) {
        ASSERT_EQ(1, steps);
    }
    EXPECT_NEAR(10.0f, time.fixedTime(), 1e-4f);
}

// Expected steps are delta * scale * frames / 0.02: 0.1 * 0.5 * 10 is 0.5 s, or 25 steps. A scale
// of 0 stops the steps.
TEST(FixedStepper, StepsAddUpToScaledTime) {
    const struct {
        float delta;
        float scale;
        int frames;
        int expectedSteps;
    } cases[] = {
        {1.0f / 60.0f, 1.0f, 60, 50},
        {0.05f, 1.0f, 10, 25},
        {0.1f, 0.5f, 10, 25},
        {0.1f, 0.0f, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta << " x" << c.scale);
        Time time;
        time.SetTimeScale(c.scale);
        FixedStepper stepper;
        const std::vector<int> steps = RunFrames(time, stepper, c.delta, c.frames);
        EXPECT_EQ(c.expectedSteps, Sum(steps));
        EXPECT_NEAR(c.expectedSteps * 0.02f, time.fixedTime(), 1e-4f);
    }
}

TEST(FixedStepper, FixedTimeAdvancesOneStepAtATime) {
    Time time;
    FixedStepper stepper;
    // 0.07 s holds three steps and leaves 0.01 s in the accumulator.
    time.BeginFrame(0.07f);
    EXPECT_EQ(3, stepper.BeginFrame(time));
    std::vector<float> seen;
    while (stepper.Step(time)) {
        seen.push_back(time.fixedTime());
    }
    ASSERT_EQ(3u, seen.size());
    EXPECT_FLOAT_EQ(0.02f, seen[0]);
    EXPECT_FLOAT_EQ(0.06f, seen[2]);
    EXPECT_NEAR(0.01, stepper.accumulator(), 1e-6);
}

TEST(FixedStepper, HugeDeltaIsCappedAndTheSurplusDropped) {
    Time time;
    time.SetTimeScale(100.0f);
    FixedStepper stepper(8);
    EXPECT_EQ(std::vector<int>({8}), RunFrames(time, stepper, 0.3f, 1));
    // The second frame adds no time, so a step here could come only from surplus kept after the
    // cap of 8.
    time.SetTimeScale(1.0f);
    EXPECT_EQ(std::vector<int>({0}), RunFrames(time, stepper, 0.0f, 1));
}

}  // namespace
}  // namespace engine
