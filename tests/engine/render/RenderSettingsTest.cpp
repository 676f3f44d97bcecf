/*
 * Tabulates fog visibility, where 1 is clear and 0 fully hidden, for each mode, including
 * distances outside the fog's range.
 */
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

TEST(RenderSettings, FogVisibilityByModeAndDistance) {
    struct Case {
        bool fog;
        FogMode mode;
        float density, start, end, distance, visibility;
    };
    // Linear fog at 20 between 10 and 30 gives (30 - 20) / (30 - 10) = 0.5. Density 0.1 gives
    // exp(-0.1 * 10) = exp(-1) at 10, and squared, exp(-(0.1 * 20)^2) = exp(-4) at 20.
    const std::vector<Case> cases = {
        {false, FogMode::Linear, 0, 0, 10, 50, 1},
        {true, FogMode::Linear, 0, 10, 30, 5, 1},
        {true, FogMode::Linear, 0, 10, 30, 20, 0.5f},
        {true, FogMode::Linear, 0, 10, 30, 40, 0},
        {true, FogMode::Linear, 0, 10, 10, 10, 0},  // a zero-width band is a wall
        {true, FogMode::Exponential, 0.1f, 0, 0, 10, std::exp(-1.0f)},
        {true, FogMode::ExponentialSquared, 0.1f, 0, 0, 20, std::exp(-4.0f)},
        {true, FogMode::Exponential, 0.1f, 0, 0, -5, 1},  // behind the eye: no fog
    };
    for (const Case& c : cases) {
        RenderSettings s;
        s.fog = c.fog;
        s.fogMode = c.mode;
        s.fogDensity = c.density;
        s.fogStartDistance = c.start;
        s.fogEndDistance = c.end;
        EXPECT_NEAR(s.FogVisibility(c.distance), c.visibility, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
}
