/*
 * Checks how a window size and a pair of width-to-height limits become the rectangle the game is
 * shown in, and how points and sizes are tested against that rectangle.
 */
#include <gtest/gtest.h>

#include "engine/platform/PlayArea.h"

using engine::PlayArea;

// Portrait windows within the limits are all play area; wider ones show it centred at full
// height, taller ones centred at full width.
TEST(PlayArea, WindowsBeyondTheLimitsShowTheNearestShapeCentred) {
    const PlayArea::Limits portrait{3.0f / 4, 9.0f / 21};
    struct Case {
        int w, h;
        PlayArea expected;
    };
    // At 720x500 the width is 500 * 3/4 = 375, and the spare 345 pixels halve to an offset of 172,
    // rounded down. At 400x1000 the height is 400 * 21/9, so 933. A very thin window still gets at
    // least one pixel, and negative sizes count as 0.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      {1080, 2340, {0, 0, 1080, 2340}},
        {768, 1024, {0, 0, 768, 1024}},    {320, 480, {0, 0, 320, 480}},
        {720, 500, {172, 0, 375, 500}},    {1280, 720, {370, 0, 540, 720}},
        {1000, 1000, {125, 0, 750, 1000}}, {3840, 2160, {1110, 0, 1620, 2160}},
        {400, 1000, {0, 33, 400, 933}},    {1, 1000, {0, 499, 1, 2}},
        {100000, 1, {49999, 0, 1, 1}},     {0, 0, {0, 0, 0, 0}},
        {-5, 10, {0, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        const PlayArea a = PlayArea::Of(c.w, c.h, portrait);
        EXPECT_EQ(a, c.expected) << c.w << "x" << c.h << " gave " << a.x << "," << a.y << " "
                                 << a.width << "x" << a.height;
    }
    EXPECT_EQ(PlayArea::Of(1920, 1080, {}), (PlayArea{0, 0, 1920, 1080}));  // no limits
}

TEST(PlayArea, ContainsItsEdgesAndNothingBeside) {
    const PlayArea a{172, 0, 375, 500};
    EXPECT_TRUE(a.Contains(172, 0));
    // The far edges count as inside: 172 + 375 = 547.
    EXPECT_TRUE(a.Contains(547, 500));
    EXPECT_TRUE(a.Contains(360, 250));
    EXPECT_FALSE(a.Contains(171.5f, 250));
    EXPECT_FALSE(a.Contains(548, 250));
    // The size matches, but the area starts at x = 172, so it does not fill the window.
    EXPECT_TRUE(a.Fills(375, 500) == false);
    EXPECT_TRUE((PlayArea{0, 0, 375, 500}).Fills(375, 500));
}
