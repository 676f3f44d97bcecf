/*
 * Checks how a screen size is sorted into one of the aspect ratios, first from plain numbers at
 * and around the limits, then from the screen size held by an engine's input.
 */
#include "game/util/ResolutionManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Engine.h"

using namespace game;

// The ratio is width over height. In landscape 2 and above is _19_5x9, 1.7 and above is _16x9 and
// the rest _4x3, so 1699 x 1000 just misses _16x9. In portrait the order turns round: 0.5 is still
// _19_5x9, and 0.631 is already _4x3.
TEST(ResolutionManager, ClassifiesLandscapeAndPortraitScreens) {
    struct Case {
        int w, h;
        AspectRatio expected;
    };
    const std::vector<Case> cases = {
        {2400, 1080, AspectRatio::_19_5x9},                                   // 2.22
        {2160, 1080, AspectRatio::_19_5x9},                                   // exactly 2
        {1920, 1080, AspectRatio::_16x9},                                     // 1.78
        {1700, 1000, AspectRatio::_16x9},                                     // exactly 1.7
        {1699, 1000, AspectRatio::_4x3},    {2048, 1536, AspectRatio::_4x3},  // 1.33
        {1000, 1000, AspectRatio::_4x3},  // square counts as portrait
        {1080, 2400, AspectRatio::_19_5x9}, {540, 1080, AspectRatio::_19_5x9},  // exactly 0.5
        {1080, 1920, AspectRatio::_16x9},                                       // 0.5625
        {630, 1000, AspectRatio::_16x9},  // 0.63 as a float is below 0.63
        {631, 1000, AspectRatio::_4x3},     {1536, 2048, AspectRatio::_4x3},
        {0, 0, AspectRatio::_16x9},  // no screen yet
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolutionManager::AspectRatioOf(c.w, c.h), c.expected) << c.w << "x" << c.h;
    }
}

TEST(ResolutionManager, CurrentAspectRatioReadsTheScreenTheGameDrawsIn) {
    engine::Engine engine{engine::Engine::Options{}};
    engine.input.SetScreenSize(2048, 1536);
    EXPECT_EQ(ResolutionManager::CurrentAspectRatio(engine), AspectRatio::_4x3);
    // A second size on the same engine shows that the ratio is worked out anew and not kept from
    // the first call.
    engine.input.SetScreenSize(1080, 2400);
    EXPECT_EQ(ResolutionManager::CurrentAspectRatio(engine), AspectRatio::_19_5x9);
}
