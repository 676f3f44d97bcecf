#include "game/util/PhoneQuality.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(PhoneQuality, TheFirstMatchingRowWins) {
    struct Case {
        int w, h, memory;
        PhoneQuality expected;
    };
    const Case cases[] = {
        {1440, 3040, 3000, {5, false}},  // row 1
        {1440, 3040, 2400, {4, true}},   // the same phone short of memory falls to row 3
        {1440, 2560, 2500, {5, true}},   // row 2, its first half
        {1080, 1920, 2500, {5, true}},   // row 2, its second half
        {1080, 1920, 2000, {4, true}},   // row 3 before row 4, which it also matches
        {720, 1280, 1500, {2, false}},   // row 4 with exactly 1500 MB
        {1080, 1920, 1500, {4, true}},   // 1500 MB is still row 3's
        {1170, 2532, 1200, {2, true}},   // row 5
        {720, 1280, 1000, {1, true}},    // row 6
        {1170, 1800, 4000, {5, false}},  // wide but short: no row, the last
        {1170, 2532, 16384, {5, true}},  // a 390x844 phone at three pixels a point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PhoneQualityRow(c.w, c.h, c.memory), c.expected)
            << c.w << "x" << c.h << " " << c.memory << " MB";
    }
}

}  // namespace
}  // namespace game
