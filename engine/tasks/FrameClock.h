#pragma once

#include <cstdint>

namespace engine {

// The frame's clock as the scheduler sees it at the resume stage. Totals are seconds since
// start; `time` is scaled by `timeScale`, `realtime` is not.
struct FrameClock {
    double time = 0.0;
    float deltaTime = 0.0f;
    float timeScale = 1.0f;
    double realtime = 0.0;
    std::int64_t frameCount = 0;
};

}  // namespace engine
