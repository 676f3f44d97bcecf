/*
 * Tests the indexed lookup of missions in a level group: valid indexes at both ends, rejection of
 * indexes outside the list, and the independence of the returned record from the stored one.
 */
#include "game/core/LevelGroupConfig.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Builds one mission per text and leaves the other fields at their defaults; the copy test relies
// on that default reward being 0.
LevelGroupConfig GroupOf(std::initializer_list<const char*> firstLines) {
    LevelGroupConfig group;
    for (const char* line : firstLines) {
        LevelCars mission;
        mission.startTexts = {line};
        group.carLevels.push_back(mission);
    }
    return group;
}

TEST(LevelGroupConfig, GetMissionReturnsTheRecordAtEachEnd) {
    const LevelGroupConfig group = GroupOf({"first", "middle", "last"});
    ASSERT_EQ(group.Count(), 3);
    EXPECT_EQ(group.GetMission(0).startTexts.at(0), "first");
    EXPECT_EQ(group.GetMission(group.Count() - 1).startTexts.at(0), "last");
}

TEST(LevelGroupConfig, OutOfRangeIndexNamesTheArgumentAndNeverWraps) {
    const LevelGroupConfig group = GroupOf({"first", "last"});
    // With two records these are 2, -1 and 7: just past the end, negative, and far past it.
    for (int index : {group.Count(), -1, group.Count() + 5}) {
        SCOPED_TRACE(index);
        try {
            (void)group.GetMission(index);
            ADD_FAILURE() << "GetMission(" << index << ") returned";
        } catch (const ArgumentOutOfRange& e) {
            EXPECT_STREQ(e.paramName(), "index");
            EXPECT_STREQ(e.what(), "index");
        }
    }
    // The exception can also be caught as std::out_of_range, which callers that do not know the
    // specific type may rely on.
    EXPECT_THROW((void)group.GetMission(group.Count()), std::out_of_range);
}

TEST(LevelGroupConfig, GetMissionHandsOutACopy) {
    const LevelGroupConfig group = GroupOf({"original"});
    LevelCars copy = group.GetMission(0);
    copy.startTexts[0] = "changed";
    copy.car1.carReward = 999;
    EXPECT_EQ(group.GetMission(0).startTexts[0], "original");
    EXPECT_EQ(group.GetMission(0).car1.carReward, 0);
}

}  // namespace
}  // namespace game
