/*
 * Checks how queued pointer and back key events become per-frame input state. The tests queue
 * events as a platform would, call BeginFrame, and read the touch, mouse button and back key for
 * that frame. BeginFrame may leave events in the queue for a later frame, so that a press and its
 * lift are each seen. The later tests add HoldGamePointer, which hides the pointer from the game
 * while the screen's controls, reading uiTouch, still see it.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The touch count is checked first, so a phase is read only when there is a touch. The question
// mark stands for a value outside the enum and would fail any comparison here.
char PhaseLetter(const Input& input) {
    if (input.touchCount() == 0) {
        return '-';
    }
    switch (input.GetTouch(0).phase) {
        case TouchPhase::Began:
            return 'B';
        case TouchPhase::Moved:
            return 'M';
        case TouchPhase::Stationary:
            return 'S';
        case TouchPhase::Ended:
            return 'E';
        case TouchPhase::Canceled:
            return 'C';
    }
    return '?';
}

// Each string is what the platform queues before one frame: d = down, m = move (to a new
// spot), u = up, c = cancel. The result is one letter per frame: the touch phase, or - for none.
std::string PlayFrames(const std::vector<std::string>& frames) {
    Input input;
    float x = 100.0f;
    std::string phases;
    for (const std::string& events : frames) {
        for (char e : events) {
            // Each event gets its own place, so a move always changes the position.
            x += 10.0f;
            if (e == 'd') {
                input.PointerDown({x, 50.0f});
            } else if (e == 'm') {
                input.PointerMove({x, 50.0f});
            } else if (e == 'u') {
                input.PointerUp({x, 50.0f});
            } else if (e == 'c') {
                input.PointerCancel();
            }
        }
        input.BeginFrame();
        phases += PhaseLetter(input);
    }
    return phases;
}

TEST(Input, PhasesAcrossFrames) {
    // A press or a lift is shown for a frame of its own, and what follows it waits. For "dudu" the
    // four events take four frames, B, E, B and E. Moves do not wait for each other, so "mm" is a
    // single M, and a move followed by a lift in the same frame shows only the E. With one finger
    // only, a second press while down counts as a move.
    const struct {
        const char* name;
        std::vector<std::string> frames;
        const char* expected;
    } cases[] = {
        {"tap between two frames", {"du", "", ""}, "BE-"},
        {"hold", {"d", "", "", "u", ""}, "BSSE-"},
        {"drag", {"d", "m", "mm", "", "u", ""}, "BMMSE-"},
        {"move and lift together", {"d", "mu", ""}, "BE-"},
        {"press, move, lift between frames", {"dmu", "", ""}, "BE-"},
        {"lift and press again between frames", {"d", "ud", "", "u", ""}, "BEBE-"},
        {"two taps between frames", {"dudu", "", "", "", ""}, "BEBE-"},
        {"cancel", {"d", "c", ""}, "BC-"},
        {"stray up", {"u", ""}, "--"},
        {"second down is a move", {"d", "d", ""}, "BMS"},
        {"hover", {"m", "mm"}, "--"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, PlayFrames(c.frames)) << c.name;
    }
}

TEST(Input, TapBetweenTwoFramesKeepsBothPositionsAndButtonEdges) {
    Input input;
    input.PointerDown({10, 20});
    input.PointerUp({12, 24});
    input.BeginFrame();
    ASSERT_EQ(1, input.touchCount());
    EXPECT_EQ(Vector2(10, 20), input.GetTouch(0).position);
    // The lift at (12, 24) is already queued, but it must not leak into the frame of the press.
    EXPECT_EQ(Vector2(0, 0), input.GetTouch(0).deltaPosition);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(Vector2(10, 20), input.mousePosition());

    input.BeginFrame();
    ASSERT_EQ(1, input.touchCount());
    EXPECT_EQ(TouchPhase::Ended, input.GetTouch(0).phase);
    EXPECT_EQ(Vector2(12, 24), input.GetTouch(0).position);
    // The delta is taken from the last frame's position: (12 - 10, 24 - 20).
    EXPECT_EQ(Vector2(2, 4), input.GetTouch(0).deltaPosition);
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));

    input.BeginFrame();
    EXPECT_EQ(0, input.touchCount());
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    // The mouse stays where the finger left it, although there is no touch any more.
    EXPECT_EQ(Vector2(12, 24), input.mousePosition());
}

TEST(Input, MovesWithinAFrameAddUpToOneDelta) {
    Input input;
    input.PointerDown({0, 0});
    input.BeginFrame();
    input.PointerMove({5, 0});
    input.PointerMove({8, 3});
    input.BeginFrame();
    EXPECT_EQ(TouchPhase::Moved, input.GetTouch(0).phase);
    EXPECT_EQ(Vector2(8, 3), input.GetTouch(0).position);
    // Measured from the position of the last frame, not from the last event: (8, 3) rather than
    // (3, 3).
    EXPECT_EQ(Vector2(8, 3), input.GetTouch(0).deltaPosition);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    input.BeginFrame();
    EXPECT_EQ(TouchPhase::Stationary, input.GetTouch(0).phase);
    // A frame without events has to clear the delta, or a resting finger would seem to go on
    // moving.
    EXPECT_EQ(Vector2(0, 0), input.GetTouch(0).deltaPosition);
}

// Whatever reads the input during a frame gets the same answers, however many events arrive
// meanwhile. The lift queued after BeginFrame only raises the pending count to 1.
TEST(Input, StateChangesOnlyAtBeginFrame) {
    Input input;
    input.PointerDown({1, 1});
    EXPECT_EQ(0, input.touchCount());
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    input.BeginFrame();
    input.PointerUp({1, 1});
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(TouchPhase::Began, input.GetTouch(0).phase);
    EXPECT_EQ(1, input.pendingEvents());
}

TEST(Input, OnlyButtonZeroAndTouchZeroExist) {
    Input input;
    input.PointerDown({3, 4});
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButton(2));
    // Asking for a touch that does not exist gives a Canceled one, not an error.
    EXPECT_EQ(TouchPhase::Canceled, input.GetTouch(1).phase);
    EXPECT_EQ(0, input.GetTouch(0).fingerId);
}

// PointerCancel carries no position, so the last known one is kept. For the mouse button it counts
// as a normal release.
TEST(Input, CancelReleasesTheButtonWhereTheFingerWas) {
    Input input;
    input.PointerDown({3, 4});
    input.BeginFrame();
    input.PointerCancel();
    input.BeginFrame();
    EXPECT_EQ(TouchPhase::Canceled, input.GetTouch(0).phase);
    EXPECT_EQ(Vector2(3, 4), input.GetTouch(0).position);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST(Input, ScreenSize) {
    Input input;
    input.SetScreenSize(540, 960);
    EXPECT_EQ(540, input.screenWidth());
    EXPECT_EQ(960, input.screenHeight());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Each string is what happens before one frame: d, m, u as above, b = the back key, h = the
// game's pointer held, r = let go. Per frame: the touch as the game sees it, as the screen's
// controls see it, and whether the back key is down (1) or not (0).
struct HeldPlay {
    std::string game, ui, back;
};

// The phase value is the index into the letters, so this needs the enum in the order Began, Moved,
// Stationary, Ended, Canceled, counted from 0. Reordering the enum would change the letters
// without a compile error.
char Letter(bool has, TouchPhase phase) {
    if (!has)
        return '-';
    return "BMSEC"[static_cast<int>(phase)];
}

// The three strings get one character per frame, so the same index in each means the same frame. A
// hold or release takes its place among the pointer events in the order of the letters.
HeldPlay PlayHeld(const std::vector<std::string>& frames) {
    Input input;
    HeldPlay out;
    float x = 100.0f;
    for (const std::string& events : frames) {
        for (char e : events) {
            x += 10.0f;
            switch (e) {
                case 'd':
                    input.PointerDown({x, 50.0f});
                    break;
                case 'm':
                    input.PointerMove({x, 50.0f});
                    break;
                case 'u':
                    input.PointerUp({x, 50.0f});
                    break;
                case 'b':
                    input.BackKey();
                    break;
                case 'h':
                    input.HoldGamePointer(true);
                    break;
                case 'r':
                    input.HoldGamePointer(false);
                    break;
                default:
                    break;
            }
        }
        input.BeginFrame();
        // The phase is read even without a touch; the first argument makes Letter ignore it then.
        out.game += Letter(input.touchCount() > 0, input.GetTouch(0).phase);
        out.ui += Letter(input.uiTouchCount() > 0, input.uiTouch().phase);
        out.back += input.backKeyDown() ? '1' : '0';
    }
    return out;
}

}  // namespace

TEST(Input, BackKeyIsSeenOncePerPressAndAHoldHidesThePointerFromTheGameOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        const char* game;
        const char* ui;
        const char* back;
    };
    // Only one back press is shown per frame, so three presses in two frames read 1110. A hold
    // gives the game one C and then nothing, even if the hold ends before the finger lifts: in
    // "ru" only the controls see the E. The game sees the pointer again with the next new press,
    // as the last B of the fourth case shows.
    const Case cases[] = {
        {"two presses in one frame take two frames", {"b", "bb", "", ""}, "----", "----", "1110"},
        {"a back after a press waits with the events after it",
         {"db", "u", ""},
         "BE-",
         "BE-",
         "010"},
        {"a hold ends the game's touch as Canceled; the controls keep it",
         {"d", "h", "", "ru", ""},
         "BC---",
         "BSSE-",
         "00000"},
        {"a touch begun in a hold stays hidden to its end",
         {"h", "d", "r", "m", "u", "d"},
         "-----B",
         "-BSMEB",
         "000000"},
        {"the back key goes through a hold", {"h", "b", "r"}, "---", "---", "010"},
    };
    for (const Case& c : cases) {
        const HeldPlay p = PlayHeld(c.frames);
        EXPECT_EQ(p.game, c.game) << c.name;
        EXPECT_EQ(p.ui, c.ui) << c.name;
        EXPECT_EQ(p.back, c.back) << c.name;
    }
}

// Without the button release in the canceled frame, game code that waits for the button to come up
// would stay in its pressed state. The release lasts one frame like a real one, while the controls
// still count the touch.
TEST(Input, TheCanceledFrameOfAHoldReleasesTheButtonForTheGame) {
    Input input;
    input.PointerDown({10, 10});
    input.BeginFrame();
    ASSERT_TRUE(input.GetMouseButton(0));
    input.HoldGamePointer(true);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.uiTouchCount(), 1);
}

}  // namespace engine
