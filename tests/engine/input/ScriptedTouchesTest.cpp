/*
 * Checks that scripted touches, laid out by frame number, reach the input queue on the right
 * frames. The script is applied and then the input begins its frame, so the recorded phases are
 * what game code would see. Tests compare those phases with the script's frame numbers and also
 * cover actions added out of order and frames that were skipped.
 */
#include "engine/input/ScriptedTouches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct FrameState {
    int touches;
    TouchPhase phase;
    Vector2 position;
};

// Plays frames first..last through a fresh Input, the way the frame loop does.
std::vector<FrameState> Play(ScriptedTouches& script, int first, int last) {
    Input input;
    std::vector<FrameState> frames;
    for (int frame = first; frame <= last; ++frame) {
        // Must come before BeginFrame; otherwise each action would show one frame late.
        script.Apply(frame, input);
        input.BeginFrame();
        // Read even when no touch exists, so phase and position mean something only where touches
        // is not 0.
        const Touch touch = input.GetTouch(0);
        frames.push_back({input.touchCount(), touch.phase, touch.position});
    }
    return frames;
}

TEST(ScriptedTouches, TapBeginsOnItsFrameAndEndsOnTheNext) {
    ScriptedTouches script;
    script.Tap(3, {40, 50});
    // Index 0 holds frame 1, so the tap on frame 3 is found at index 2.
    const std::vector<FrameState> frames = Play(script, 1, 6);
    EXPECT_EQ(0, frames[1].touches);
    EXPECT_EQ(TouchPhase::Began, frames[2].phase);
    EXPECT_EQ(Vector2(40, 50), frames[2].position);
    EXPECT_EQ(TouchPhase::Ended, frames[3].phase);
    EXPECT_EQ(0, frames[4].touches);
    EXPECT_TRUE(script.Done());
}

TEST(ScriptedTouches, DragMovesEvenlyThenReleasesAtTheEnd) {
    ScriptedTouches script;
    // Press on frame 10, four moves of (10, 20) on frames 11 to 14, release on frame 15.
    script.Drag(10, {0, 0}, {40, 80}, 4);
    const std::vector<FrameState> frames = Play(script, 10, 16);
    EXPECT_EQ(TouchPhase::Began, frames[0].phase);
    EXPECT_EQ(Vector2(0, 0), frames[0].position);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(TouchPhase::Moved, frames[i].phase) << i;
        EXPECT_EQ(Vector2(10.0f * i, 20.0f * i), frames[i].position) << i;
    }
    EXPECT_EQ(TouchPhase::Ended, frames[5].phase);
    EXPECT_EQ(Vector2(40, 80), frames[5].position);
    EXPECT_EQ(0, frames[6].touches);
    EXPECT_EQ(15, script.lastFrame());
}

TEST(ScriptedTouches, HoldStaysStationaryUntilReleased) {
    ScriptedTouches script;
    // Pressed on frame 2 and released 3 frames later, on frame 5, which is index 3.
    script.Hold(2, {5, 5}, 3);
    const std::vector<FrameState> frames = Play(script, 2, 6);
    EXPECT_EQ(TouchPhase::Began, frames[0].phase);
    EXPECT_EQ(TouchPhase::Stationary, frames[1].phase);
    EXPECT_EQ(TouchPhase::Stationary, frames[2].phase);
    EXPECT_EQ(TouchPhase::Ended, frames[3].phase);
    EXPECT_EQ(0, frames[4].touches);
}

TEST(ScriptedTouches, ActionsRunInFrameOrderWhateverOrderTheyWereAdded) {
    ScriptedTouches script;
    // Release takes no position. It has to use the point of the action before it in frame order,
    // (9, 9), although it was added first.
    script.Release(5);
    script.MoveTo(3, {9, 9});
    script.Press(1, {1, 1});
    const std::vector<FrameState> frames = Play(script, 1, 5);
    EXPECT_EQ(TouchPhase::Began, frames[0].phase);
    EXPECT_EQ(TouchPhase::Moved, frames[2].phase);
    // Released where the finger last was.
    EXPECT_EQ(TouchPhase::Ended, frames[4].phase);
    EXPECT_EQ(Vector2(9, 9), frames[4].position);
}

TEST(ScriptedTouches, SkippedFramesCatchUp) {
    ScriptedTouches script;
    script.Press(2, {1, 1});
    script.MoveTo(3, {4, 4});
    Input input;
    // Both overdue actions are queued by this one call. The press still gets a frame of its own,
    // and the move is visible by the next.
    script.Apply(7, input);
    input.BeginFrame();
    EXPECT_EQ(TouchPhase::Began, input.GetTouch(0).phase);
    input.BeginFrame();
    EXPECT_EQ(Vector2(4, 4), input.GetTouch(0).position);
    EXPECT_TRUE(script.Done());
}

}  // namespace
}  // namespace engine
