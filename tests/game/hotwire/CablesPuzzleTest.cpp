/*
 * Plays the cable puzzle from the cover's drop to the engine start. The tests cut the loom's
 * cables, wait for the drag to begin, then move cable ends with scripted touches and read the
 * counters the fixture keeps of published events. Delays are checked from both sides, with one
 * look shortly before the moment and one shortly after.
 */
#include "game/hotwire/CablesPuzzle.h"

#include "CablesScene.h"

using game::CablesPuzzle;

class CablesPuzzleTest : public CablesScene {};

TEST_F(CablesPuzzleTest, TheCoverDropsAQuarterSecondAfterDropLidAndIsGoneTwoSecondsLater) {
    puzzle->Init();
    EXPECT_TRUE(log.Contains("Cables Initialized"));
    // A handle, because the cover is destroyed during the test; after that the raw `lid` pointer
    // must not be used.
    engine::Handle<engine::GameObject> cover = &lid->gameObject();
    puzzle->DropLid();
    Wait(0.2f);
    EXPECT_TRUE(lid->isKinematic);
    EXPECT_FALSE(background->activeSelf());
    Wait(0.1f);
    EXPECT_FALSE(lid->isKinematic);
    EXPECT_TRUE(background->activeSelf());
    // The fixture turns the lid's gravity off, so any fall comes from what the drop sets.
    const float restY = cover->transform().position().y;
    Wait(0.5f);
    EXPECT_LT(cover->transform().position().y, restY) << "it falls";
    // Now 2.2 seconds after DropLid, which is 1.95 after the release at 0.25; the next wait goes
    // to 2.35, past the limit of 2.25.
    Wait(1.4f);
    EXPECT_TRUE(cover) << "kept two seconds";
    Wait(0.15f);
    EXPECT_FALSE(cover);
}

TEST_F(CablesPuzzleTest, OnlyTheLastCutStartsTheDragAFifthOfASecondLaterAndEmptiesTheHand) {
    puzzle->Init();
    // The middle cable goes last, so it is the number of cables left that matters and not their
    // order in the loom.
    cables[0]->Cut();
    cables[2]->Cut();
    Wait(0.5f);
    EXPECT_FALSE(puzzle->moveCables);
    EXPECT_EQ(puzzle->cables.size(), 1u);
    cables[1]->Cut();
    EXPECT_TRUE(puzzle->cables.empty());
    // Looks at 0.15 and 0.25 seconds, either side of the 0.2 second delay.
    Wait(0.15f);
    EXPECT_FALSE(puzzle->moveCables);
    EXPECT_TRUE(toolsRequired.empty());
    Wait(0.1f);
    EXPECT_TRUE(puzzle->moveCables);
    EXPECT_EQ(toolsRequired, std::vector<game::ToolType>{game::ToolType::None});
    EXPECT_EQ(hints, std::vector<game::OnBoardingType>{game::OnBoardingType::cableDrag});
}

TEST_F(CablesPuzzleTest, AHeldEndSlidesInItsPlaneToOneSideOfTheFingerUntilLifted) {
    CutAllAndStartDragging();
    struct Case {
        int cable;
        bool bottom;
    };
    for (const Case c : {Case{0, true}, Case{2, false}}) {
        SCOPED_TRACE(c.bottom ? "bottom end" : "top end");
        game::CableTrigger* end = c.bottom ? ends[c.cable].bottom : ends[c.cable].top;
        const engine::Vector3 finger{0.05f, -0.2f, 1};  // in the end's plane, z = 1
        const int f = NextFrame();
        touches.Press(f, ScreenOf(end));
        touches.MoveTo(f + 1, ScreenOf(finger));
        Step(1);
        EXPECT_EQ(puzzle->movingCable.get(), end);
        EXPECT_TRUE(end->Moving);
        Step(2);
        // The held end sits beside the finger: a bottom end lands at x = 0.05 - kEndOffset, a top
        // end at 0.05 + kEndOffset.
        const float side = c.bottom ? -CablesPuzzle::kEndOffset : CablesPuzzle::kEndOffset;
        const engine::Vector3 at = end->transform().position();
        EXPECT_NEAR(at.x, finger.x + side, 1e-3f);
        EXPECT_NEAR(at.y, finger.y, 1e-3f);
        EXPECT_NEAR(at.z, 1, 1e-4f);
        touches.Release(NextFrame());
        Step(1);
        EXPECT_FALSE(end->Moving);
        EXPECT_FALSE(puzzle->movingCable);
        Step(2);
    }
}

TEST_F(CablesPuzzleTest, ATouchDownAwayFromEveryEndHoldsNothingUntilTheNextTouchDown) {
    CutAllAndStartDragging();
    const int f = NextFrame();
    // The corner of the 600 by 1000 screen, far from the ends near its middle.
    touches.Press(f, {20, 20});
    touches.MoveTo(f + 2, ScreenOf(ends[1].top));  // sliding onto an end does not pick it up
    touches.Release(f + 4);
    // Runs frames f to f + 4, so the release has been played before the checks.
    Step(5);
    EXPECT_FALSE(puzzle->movingCable);
    EXPECT_FALSE(ends[1].top->Moving);
    touches.Press(NextFrame(), ScreenOf(ends[1].top));
    Step(1);
    EXPECT_EQ(puzzle->movingCable.get(), ends[1].top);
}

TEST_F(CablesPuzzleTest, TwoEndsOfTheSameCableNeverCount) {
    CutAllAndStartDragging();
    TouchEnds(ends[1].bottom, ends[1].top);
    EXPECT_EQ(touchesPublished, 0);
    EXPECT_EQ(sparks, 0);
    EXPECT_EQ(puzzle->falseStarts, 0);
    EXPECT_EQ(ignitionsDone, 0);
    EXPECT_TRUE(puzzle->moveCables);
}

TEST_F(CablesPuzzleTest, TouchesBeforeTheLastCutDoNotStartTheEngine) {
    puzzle->Init();
    // Calls the handler directly, as no ends can meet while the cables are whole.
    puzzle->OnCablesTouched();
    EXPECT_EQ(ignitionsDone, 0);
    EXPECT_TRUE(log.Contains("FAKE START"));
}

class CablesPuzzleFalseStarts : public CablesScene, public ::testing::WithParamInterface<int> {};

TEST_P(CablesPuzzleFalseStarts, EachFalseStartSparksAndFailsThenTheNextTouchStartsTheEngine) {
    const int falseStarts = GetParam();
    puzzle->falseStarts = falseStarts;
    CutAllAndStartDragging();
    for (int i = 0; i < falseStarts; ++i) {
        // The target alternates between cables 1 and 2, so consecutive false starts are contacts
        // with different cables.
        TouchEnds(ends[0].top, ends[1 + i % 2].bottom);
        EXPECT_EQ(touchesPublished, i + 1);
        EXPECT_EQ(ignitionsDone, 0);
        EXPECT_TRUE(puzzle->moveCables);
    }
    // Drops the false starts already logged, so the check below speaks for the last touch alone.
    log.Clear();
    TouchEnds(ends[2].bottom, ends[0].bottom);
    EXPECT_EQ(touchesPublished, falseStarts + 1);
    // One spark for each contact, although two cables meet in it.
    EXPECT_EQ(sparks, falseStarts + 1);
    EXPECT_EQ(ignitionsDone, 1);
    EXPECT_FALSE(puzzle->moveCables) << "dragging stops at once";
    EXPECT_FALSE(log.Contains("FAKE START"));

    // Started: the end held at that moment keeps its flag, and nothing reacts any more.
    EXPECT_TRUE(ends[2].bottom->Moving);
    TouchEnds(ends[0].top, ends[1].top);
    EXPECT_EQ(ignitionsDone, 1);
}

// With 0 the loop is skipped and the first contact starts the engine; with 2 the third does,
// giving three touches, three sparks and one ignition.
INSTANTIATE_TEST_SUITE_P(Authored, CablesPuzzleFalseStarts, ::testing::Values(0, 2));
