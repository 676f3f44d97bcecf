/*
 * Exercises the timeline overlay: placing step icons into slots, swapping and shuffling them,
 * falling numbers, and clearing up. A test fills a row, calls the view directly and then runs
 * frames with Step or Wait. The order in view->steps changes at once while animated icons reach
 * their slots over later frames, so list and transforms are checked separately. The parameterised
 * suite at the end starts a second swap around a running one and compares icon positions from
 * frame to frame.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "HotwireScene.h"
#include "engine/base/Math.h"

using namespace game;

namespace {

class HotwireView_ : public HotwireScene {
protected:
    // Three icons in their slots, the overlay showing its timeline.
    void BuildRow(int count) {
        // The steps are default ones, since these tests look at places and selection and not at
        // what a step means.
        for (int i = 0; i < count; ++i)
            view->AddStep(HighjackStep{});
        view->Show();
        view->ShowTimeline();
    }
    // Adds the slot's local position to the icon's offset inside it, so the result stays
    // comparable when a swap moves the icon to another parent. An icon 30 left of a slot at x =
    // 100 gives 70. The icon must have a parent, and slot rotation and scale are not taken into
    // account.
    engine::Vector3 RowPosition(const StepView& icon) const {
        return icon.transform().parent()->localPosition() + icon.transform().localPosition();
    }
};

}  // namespace

TEST_F(HotwireView_, AddStepPutsEachIconInANewSlotLeftToRight) {
    BuildRow(3);
    ASSERT_EQ(view->stepSlots.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(view->steps[i]->transform().parent(), &view->stepSlots[i]->transform());
    EXPECT_LT(view->stepSlots[0]->transform().localPosition().x,
              view->stepSlots[1]->transform().localPosition().x);
    EXPECT_LT(view->stepSlots[1]->transform().localPosition().x,
              view->stepSlots[2]->transform().localPosition().x);
}

TEST_F(HotwireView_, SwappingAnIconWithItselfOnlySelectsIt) {
    BuildRow(2);
    StepView& icon = *view->steps[0];
    view->Swap(icon, icon, true);
    EXPECT_TRUE(icon.isSelected);
    EXPECT_EQ(view->steps[0].get(), &icon);
    // Longer than the 18 frames in which the animated swap below is done, so a move started by
    // mistake would have had time to show.
    Step(20);
    EXPECT_EQ(icon.transform().parent(), &view->stepSlots[0]->transform());
    EXPECT_EQ(icon.transform().localPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(HotwireView_, AnimatedSwapReordersAtOnceAndPassesOnOppositeArcs) {
    BuildRow(3);
    StepView& mover = *view->steps[2];
    StepView& replaced = *view->steps[0];
    // Start positions, taken before the swap. The mover begins in the rightmost slot and must fall
    // below a.x; the replaced icon begins in the leftmost and must rise above b.x.
    const engine::Vector3 a = RowPosition(mover);
    const engine::Vector3 b = RowPosition(replaced);
    view->Swap(mover, replaced, true);
    // The references stay with the icons while the list order changes, so place 0 now holds the
    // icon that was at place 2.
    EXPECT_EQ(view->steps[0].get(), &mover);
    EXPECT_EQ(view->steps[2].get(), &replaced);
    EXPECT_TRUE(mover.isSelected);
    EXPECT_FALSE(replaced.isSelected);
    Step(8);  // about half way
    // One icon goes above the row and the other below, so that they don't run through each other
    // in the middle.
    EXPECT_GT(RowPosition(mover).y, 50);
    EXPECT_LT(RowPosition(replaced).y, -50);
    EXPECT_LT(RowPosition(mover).x, a.x);
    EXPECT_GT(RowPosition(replaced).x, b.x);
    Step(10);
    EXPECT_EQ(mover.transform().parent(), &view->stepSlots[0]->transform());
    EXPECT_EQ(replaced.transform().parent(), &view->stepSlots[2]->transform());
    EXPECT_EQ(mover.transform().localPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(HotwireView_, JumbleShufflesIntoSlotsWithoutSelecting) {
    BuildRow(5);
    // Sets of pointers ignore order: a lost or doubled icon makes them differ, while a shuffle
    // that happens to keep the order still passes.
    std::set<StepView*> before;
    for (auto& s : view->steps)
        before.insert(s.get());
    view->JumbleSteps();
    std::set<StepView*> after;
    for (std::size_t i = 0; i < view->steps.size(); ++i) {
        after.insert(view->steps[i].get());
        // No frame has run since the shuffle, so the icons must be put under their new slots
        // within the call itself.
        EXPECT_EQ(view->steps[i]->transform().parent(), &view->stepSlots[i]->transform());
        EXPECT_FALSE(view->steps[i]->isSelected);
    }
    EXPECT_EQ(before, after);
}

TEST_F(HotwireView_, JumbleOfOneIconChangesNothing) {
    BuildRow(1);
    StepView* only = view->steps[0].get();
    view->JumbleSteps();
    EXPECT_EQ(view->steps[0].get(), only);
    EXPECT_EQ(only->transform().parent(), &view->stepSlots[0]->transform());
}

TEST_F(HotwireView_, FallingNumberReadsMinusValueAndIsGoneAfterTwoSeconds) {
    view->Show();
    view->SpawnFallingNum(1);
    auto& spawn = view->fallingNumSpawnPoint->gameObject();
    // An assertion that stops the test, because the next line dereferences the number's text.
    ASSERT_EQ(spawn.children().size(), 1u);
    EXPECT_EQ(spawn.GetComponentInChildren<engine::Text>()->text, "-1");
    // The two waits bracket the lifetime: still there at 1.9 seconds, gone by 2.1.
    Wait(1.9f);
    EXPECT_EQ(spawn.children().size(), 1u);
    Wait(0.2f);
    EXPECT_TRUE(spawn.children().empty());
}

TEST_F(HotwireView_, HidingTheOverlayClearsItsFallingNumbers) {
    view->Show();
    view->SpawnFallingNum(5);
    // After one frame the number is far from its two-second end, so its disappearance below can't
    // be put down to its own expiry.
    Step(1);
    view->Hide();
    Step(1);
    EXPECT_TRUE(view->fallingNumSpawnPoint->gameObject().children().empty());
}

TEST_F(HotwireView_, ClearTimeLineDestroysIconsAndSlots) {
    BuildRow(3);
    // Taken before the clear empties the list; the handle turns false once the icon is destroyed.
    engine::Handle<StepView> icon = view->steps[1];
    view->ClearTimeLine();
    EXPECT_TRUE(view->steps.empty());
    EXPECT_TRUE(view->stepSlots.empty());
    // The lists are empty right after the call, but the objects themselves are checked a frame
    // later.
    Step(1);
    EXPECT_FALSE(icon);
    EXPECT_TRUE(view->timelineParent->gameObject().children().empty());
}

TEST_F(HotwireView_, UnselectPutsTheHighlightOut) {
    BuildRow(1);
    StepView& icon = *view->steps[0];
    icon.Select();
    icon.SetHighlight(true);
    icon.Unselect();
    EXPECT_FALSE(icon.isSelected);
    EXPECT_FALSE(icon.highlight->activeSelf());
}

// A second swap asked for while the first still moves its icons (two fast taps). Places are
// positions in the list at the moment each swap is asked for.
struct OverlapCase {
    const char* name;
    int firstMover, firstReplaced, secondMover, secondReplaced;
    // Frames run between the two requests; 0 puts both in the same frame.
    int framesBetween;
};

class HotwireViewOverlap : public HotwireView_,
                           public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(HotwireViewOverlap, EverySlotEndsWithTheOneIconTheListPutsThereAndNoIconJumps) {
    const OverlapCase c = GetParam();
    BuildRow(4);
    // Looks the place up at the moment of the call, so the second swap sees the list the first one
    // left. With places 2, 0 and then 2, 1, the row 0 1 2 3 becomes 2 1 0 3, and place 2 now means
    // icon 0.
    auto icon = [this](int place) -> StepView& {
        return *view->steps[static_cast<std::size_t>(place)];
    };
    // Where each icon showed the frame before.
    std::map<const StepView*, engine::Vector3> shown;
    // Half a slot spacing is the limit for one frame's movement. An icon given a new parent
    // without a matching offset would break it. The first call has nothing to compare with and
    // just fills the map.
    auto watch = [&] {
        for (const auto& s : view->steps) {
            const engine::Vector3 now = RowPosition(*s);
            if (auto was = shown.find(s.get()); was != shown.end()) {
                EXPECT_LT(engine::math::Distance(now, was->second), view->slotSpacing / 2)
                    << "an icon jumped at frame " << engine.time.frameCount();
            }
            shown[s.get()] = now;
        }
    };
    watch();
    view->Swap(icon(c.firstMover), icon(c.firstReplaced), true);
    for (int i = 0; i < c.framesBetween; ++i) {
        Step(1);
        watch();
    }
    view->Swap(icon(c.secondMover), icon(c.secondReplaced), true);
    // Enough frames for the second swap to finish whatever the first was doing when it began.
    for (int i = 0; i < 40; ++i) {
        Step(1);
        watch();
    }
    for (std::size_t i = 0; i < view->steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view->steps[i]->transform().parent(), &view->stepSlots[i]->transform());
        EXPECT_EQ(view->steps[i]->transform().localPosition(), engine::Vector3(0, 0, 0));
        // Catches two icons ending in one slot, which the parent check alone would not describe as
        // clearly.
        EXPECT_EQ(view->stepSlots[i]->transform().childCount(), 1);
    }
}

// The last argument names each test after its case, so the names must be unique and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Swaps, HotwireViewOverlap,
    ::testing::Values(
        // The second tap's icon is the one the first swap pushed aside.
        OverlapCase{"SecondMovesTheIconTheFirstPushedAside", 2, 0, 2, 1, 2},
        // The second swap's place is the one the first swap pushed an icon into.
        OverlapCase{"SecondReplacesTheIconTheFirstPushedAside", 1, 0, 3, 1, 2},
        OverlapCase{"SecondMovesTheFirstsMoverOnAgain", 3, 0, 0, 1, 2},
        OverlapCase{"SecondUndoesTheFirstInTheSameFrame", 3, 0, 3, 0, 0},
        OverlapCase{"SecondLateInTheFirst", 3, 0, 3, 1, 12},
        OverlapCase{"Unrelated", 0, 1, 2, 3, 2}),
    [](const auto& p) { return std::string(p.param.name); });
