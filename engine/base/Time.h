#pragma once

#include <cstdint>

namespace engine {

// The clock of the frame loop: scaled game time, unscaled time and real time since start.
// The frame loop calls BeginFrame once per frame with the measured real delta; everything else
// only reads it.
class Time {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;

    // Advances the clock by one frame. A real delta above maximumDeltaTime (a stall, a
    // debugger break, a suspended app) counts as maximumDeltaTime for both scaled and unscaled
    // time; realtimeSinceStartup still sees the whole delta.
    void BeginFrame(float realDelta);

    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float time() const { return static_cast<float>(time_); }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    // Frames begun so far: 1 during the first frame.
    std::int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    // Negative scales are taken as 0 (paused).
    void SetTimeScale(float scale);
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds);

private:
    friend class FixedStepper;

    // Totals are kept in double so long sessions do not lose the small per-frame deltas.
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    double fixedTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = kDefaultFixedDeltaTime;
    float maximumDeltaTime_ = kDefaultMaximumDeltaTime;
    std::int64_t frameCount_ = 0;
};

}  // namespace engine
