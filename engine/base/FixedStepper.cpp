#include "engine/base/FixedStepper.h"

#include <algorithm>
#include <cmath>

namespace engine {

FixedStepper::FixedStepper(int maxStepsPerFrame)
    : maxStepsPerFrame_(std::max(maxStepsPerFrame, 1)) {}

int FixedStepper::BeginFrame(const Time& time) {
    const double step = time.fixedDeltaTime();
    accumulator_ += time.deltaTime();
    // The tolerance lets a frame of exactly one step (0.02 in float against 0.02 in double)
    // count as a whole step instead of leaving it for the next frame.
    const double tolerance = step * 1e-4;
    int steps = static_cast<int>(std::floor((accumulator_ + tolerance) / step));
    if (steps > maxStepsPerFrame_) {
        steps = maxStepsPerFrame_;
        accumulator_ = 0.0;
    } else {
        accumulator_ = std::max(accumulator_ - steps * step, 0.0);
    }
    pending_ = steps;
    return steps;
}

bool FixedStepper::Step(Time& time) {
    if (pending_ <= 0) {
        return false;
    }
    --pending_;
    time.fixedTime_ += time.fixedDeltaTime();
    return true;
}

}  // namespace engine
