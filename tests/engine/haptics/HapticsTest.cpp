/*
 * Sends haptic requests through the front end and reads back what a recording backend kept. The
 * front end stamps requests from the shared clock and drops them while disabled, so tests advance
 * the clock or toggle the switch before playing and then inspect the list.
 */
#include "engine/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Time.h"
#include "engine/haptics/RecordingHapticsBackend.h"

using namespace engine;

namespace {

class HapticsTest : public testing::Test {
protected:
    const RecordingHapticsBackend& recorded() {
        // The reference cast throws if the current backend is of another type, so a wrong default
        // fails the test instead of reading a foreign object.
        return dynamic_cast<const RecordingHapticsBackend&>(haptics.backend());
    }

    // Must stay declared before haptics, which is constructed from it; members are built in
    // declaration order.
    Time time;
    Haptics haptics{time};
};

}  // namespace

TEST_F(HapticsTest, RequestsAreRecordedWithTheirFrameWhileEnabled) {
    EXPECT_TRUE(haptics.enabled());
    time.BeginFrame(0.1f);
    haptics.Play(HapticKind::LightImpact);
    time.BeginFrame(0.1f);
    haptics.Play(HapticKind::HeavyImpact);
    haptics.Play(HapticKind::LightImpact);
    const auto& played = recorded().played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].kind, HapticKind::LightImpact);
    EXPECT_EQ(played[0].frame, 1);
    EXPECT_EQ(played[1].kind, HapticKind::HeavyImpact);
    EXPECT_EQ(played[1].frame, 2);
    EXPECT_EQ(recorded().Count(HapticKind::LightImpact), 2);
}

TEST_F(HapticsTest, RequestsAreDroppedWhileDisabled) {
    haptics.Play(HapticKind::Warning);
    haptics.SetEnabled(false);
    for (int k = 0; k < kHapticKindCount; ++k)
        haptics.Play(static_cast<HapticKind>(k));
    // Enabling again does not bring back the requests made while disabled: only the Warning before
    // and the Success after remain.
    haptics.SetEnabled(true);
    haptics.Play(HapticKind::Success);
    const auto& played = recorded().played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].kind, HapticKind::Warning);
    EXPECT_EQ(played[1].kind, HapticKind::Success);
}

TEST_F(HapticsTest, KindsKeepTheirOrderAndNames) {
    // Each name's position is the numeric value of its kind, so reordering the kinds fails here.
    const std::vector<std::string> names = {
        "selection tick", "success notification", "warning notification", "failure notification",
        "light impact",   "medium impact",        "heavy impact"};
    ASSERT_EQ(static_cast<int>(names.size()), kHapticKindCount);
    for (int k = 0; k < kHapticKindCount; ++k)
        EXPECT_EQ(HapticKindName(static_cast<HapticKind>(k)), names[static_cast<std::size_t>(k)]);
}

TEST_F(HapticsTest, AFullRecordingDropsItsOlderHalf) {
    haptics.SetBackend(std::make_unique<RecordingHapticsBackend>(4));
    for (int k = 0; k < 5; ++k)
        haptics.Play(static_cast<HapticKind>(k));
    const auto& played = recorded().played();
    // Kinds 0 to 3 fill the capacity of 4. The fifth request drops 0 and 1, then is added, leaving
    // 2, 3 and 4.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played.front().kind, HapticKind::Warning);
    EXPECT_EQ(played.back().kind, HapticKind::LightImpact);
}
