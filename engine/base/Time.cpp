/*
 * Turns each real frame delta into capped and scaled clock values, with setters that hold their
 * inputs at or above a lower bound.
 */
#include "engine/base/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float realDelta) {
    realDelta = std::max(realDelta, 0.0f);
    realtime_ += realDelta;
    // With a cap of 0.1 and a scale of 0.5, a 0.3 second frame adds 0.3 to realtime_, 0.1 to
    // unscaledTime_ and 0.05 to time_.
    unscaledDeltaTime_ = std::min(realDelta, maximumDeltaTime_);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::SetTimeScale(float scale) {
    timeScale_ = std::max(scale, 0.0f);
}

void Time::SetFixedDeltaTime(float seconds) {
    // A zero step would make the fixed loop run forever.
    fixedDeltaTime_ = std::max(seconds, 0.0001f);
}

void Time::SetMaximumDeltaTime(float seconds) {
    maximumDeltaTime_ = std::max(seconds, 0.0f);
}

}  // namespace engine
