#pragma once

#include "engine/base/Time.h"

namespace engine {

// Turns each frame's scaled delta into whole fixed steps (physics, trigger contacts) through an
// accumulator. The frame loop calls BeginFrame, then Step until it returns false, running one
// fixed update per true:
//
//     stepper.BeginFrame(time);
//     while (stepper.Step(time)) { physics.Step(time.fixedDeltaTime()); }
class FixedStepper {
public:
    // At most this many steps per frame, so a slow step cannot make the next frame need more
    // steps, and so on; time beyond the cap is dropped.
    static constexpr int kDefaultMaxStepsPerFrame = 20;

    explicit FixedStepper(int maxStepsPerFrame = kDefaultMaxStepsPerFrame);

    // Adds the frame's scaled delta and returns how many steps this frame will run.
    int BeginFrame(const Time& time);
    // Starts the next pending step, advancing fixedTime by one fixedDeltaTime; false when this
    // frame has no more steps.
    bool Step(Time& time);

    int pendingSteps() const { return pending_; }
    // Scaled time not yet covered by a step, in seconds.
    double accumulator() const { return accumulator_; }

private:
    double accumulator_ = 0.0;
    int pending_ = 0;
    int maxStepsPerFrame_;
};

}  // namespace engine
