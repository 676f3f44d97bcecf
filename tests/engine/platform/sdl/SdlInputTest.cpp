#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlInput.h"

using namespace engine;

namespace {

// Must differ from SDL_MOUSE_TOUCHID, the id SDL gives to touches it makes up from the mouse.
constexpr SDL_TouchID kScreen = 7;

// A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a touch; the default 0
// is an ordinary mouse. Fields not set here stay zero.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y run from 0 to 1 across the window, so in a 540 by 960 window (0.25, 0.25) is the same
// spot as mouse position (135, 240).
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 1,
                 SDL_TouchID touch = kScreen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Sizes {
    int windowWidth, windowHeight, pixelWidth, pixelHeight;
};

// One translator and the engine input it feeds, with the window sizes of a case.
struct Pointer {
    SdlInput sdl;
    Input input;
    // The sizes go in before an event is fed, because a position cannot be scaled or flipped
    // without them.
    explicit Pointer(Sizes s = {540, 960, 540, 960}) {
        sdl.SetSizes(s.windowWidth, s.windowHeight, s.pixelWidth, s.pixelHeight);
    }
    void Feed(const SDL_Event& e) { sdl.Translate(e, input); }
    // Begins the next engine frame and returns its first touch. With no touch in progress the
    // tests ignore the result and look at touchCount() instead.
    Touch Frame() {
        input.BeginFrame();
        return input.GetTouch(0);
    }
};

struct Spot {
    Sizes sizes;
    int x, y;          // window coordinates, y down
    Vector2 expected;  // drawable pixels, y up
};

class SdlInputSpots : public ::testing::TestWithParam<Spot> {};

}  // namespace

// The pointers are separate, so neither can claim the other's touch. In the 540 by 960 window, y
// 720 is 240 up from the bottom edge. In the 270 by 480 window with twice as many pixels each way,
// (135, 120) scales to (270, 240) and flips to (270, 720).
TEST_P(SdlInputSpots, MousePressAndFingerAtTheSameSpotGiveTheSameTouch) {
    const Spot& s = GetParam();
    Pointer mouse(s.sizes);
    Pointer finger(s.sizes);
    mouse.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, s.x, s.y));
    finger.Feed(Finger(SDL_FINGERDOWN, static_cast<float>(s.x) / s.sizes.windowWidth,
                       static_cast<float>(s.y) / s.sizes.windowHeight));
    const Touch m = mouse.Frame();
    const Touch f = finger.Frame();
    EXPECT_EQ(m.phase, TouchPhase::Began);
    EXPECT_EQ(f.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(m.position.x, s.expected.x);
    EXPECT_FLOAT_EQ(m.position.y, s.expected.y);
    EXPECT_FLOAT_EQ(f.position.x, s.expected.x);
    EXPECT_FLOAT_EQ(f.position.y, s.expected.y);
    EXPECT_TRUE(mouse.input.GetMouseButtonDown(0));
    // A finger drives the mouse button state too, so game code that reads button 0 works with
    // either device.
    EXPECT_TRUE(finger.input.GetMouseButtonDown(0));
}

// The top of the window is the top of the screen: y grows upwards from the bottom edge. A
// high-density window measures in drawable pixels, not window coordinates.
INSTANTIATE_TEST_SUITE_P(Window, SdlInputSpots,
                         ::testing::Values(Spot{{540, 960, 540, 960}, 0, 0, {0, 960}},
                                           Spot{{540, 960, 540, 960}, 135, 720, {135, 240}},
                                           Spot{{540, 960, 540, 960}, 270, 480, {270, 480}},
                                           Spot{{270, 480, 540, 960}, 135, 120, {270, 720}}));

TEST(SdlInput, SyntheticMouseEventsFromATouchAreIgnored) {
    Pointer p;
    p.Feed(Finger(SDL_FINGERDOWN, 0.25f, 0.25f));
    p.Feed(MouseMotion(135, 240, SDL_TOUCH_MOUSEID));
    p.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 135, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(p.Frame().phase, TouchPhase::Began);
    p.Feed(Finger(SDL_FINGERMOTION, 0.5f, 0.25f));
    p.Feed(MouseMotion(270, 240, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(p.Frame().position, Vector2(270, 720));
    // This made-up release comes before the real lift and at another spot. Had it counted, the
    // touch would have ended at (270, 720) instead of the lift's own (270, 480).
    p.Feed(MouseButton(SDL_MOUSEBUTTONUP, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    p.Feed(Finger(SDL_FINGERUP, 0.5f, 0.5f));
    p.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    const Touch t = p.Frame();
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, Vector2(270, 480));
    // Moves past the frame that showed Ended; a press wrongly queued after the lift would show up
    // by now.
    p.Frame();
    EXPECT_EQ(p.input.touchCount(), 0);  // the made-up press after the lift did nothing
    EXPECT_EQ(p.input.pendingEvents(), 0);
}

TEST(SdlInput, SyntheticTouchesFromTheMouseAreIgnored) {
    Pointer p;
    p.Feed(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID));
    p.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480));
    p.Feed(MouseButton(SDL_MOUSEBUTTONUP, 270, 480));
    p.Feed(Finger(SDL_FINGERUP, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID));
    // Press and release were fed with no frame between them, yet they come out on two successive
    // frames, so a quick click is not lost.
    EXPECT_EQ(p.Frame().phase, TouchPhase::Began);
    EXPECT_EQ(p.Frame().phase, TouchPhase::Ended);
    EXPECT_EQ(p.input.pendingEvents(), 0);
}

TEST(SdlInput, TheFirstPointerDownOwnsTheTouchUntilItLifts) {
    Pointer p;
    p.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    p.Feed(Finger(SDL_FINGERDOWN, 0.9f, 0.9f));  // a second pointer is not a second touch
    p.Feed(Finger(SDL_FINGERMOTION, 0.8f, 0.8f));
    // The owner's move counts although a finger is also down: y 100 becomes 960 - 100 = 860.
    p.Feed(MouseMotion(110, 100));
    // This frame takes the press; the position is checked on the one after it.
    p.Frame();
    EXPECT_EQ(p.Frame().position, Vector2(110, 860));
    p.Feed(Finger(SDL_FINGERUP, 0.8f, 0.8f));  // not the owner: nothing ends
    EXPECT_EQ(p.Frame().phase, TouchPhase::Stationary);
    p.Feed(MouseButton(SDL_MOUSEBUTTONUP, 110, 100));
    EXPECT_EQ(p.Frame().phase, TouchPhase::Ended);

    // Now a finger owns it: another finger and the mouse's moves leave it alone.
    p.Feed(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1));
    p.Feed(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2));
    p.Feed(Finger(SDL_FINGERMOTION, 0.2f, 0.1f, 2));
    p.Feed(MouseMotion(0, 0));
    EXPECT_EQ(p.Frame().position, Vector2(270, 480));
    p.Feed(Finger(SDL_FINGERUP, 0.2f, 0.1f, 2));
    EXPECT_EQ(p.Frame().phase, TouchPhase::Stationary);
    // The lift is at a new spot, and the ended touch reports it: 0.25 of 960 is 240 from the top,
    // so y is 720.
    p.Feed(Finger(SDL_FINGERUP, 0.5f, 0.25f, 1));
    const Touch t = p.Frame();
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, Vector2(270, 720));
}

TEST(SdlInput, OnlyTheLeftButtonTouches) {
    Pointer p;
    p.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    p.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_MIDDLE));
    p.Frame();
    EXPECT_EQ(p.input.touchCount(), 0);
    // The translator must not take ownership for these buttons either, or a later left press would
    // count as a second pointer.
    EXPECT_FALSE(p.sdl.pressed());
}

TEST(SdlInput, HoveringMovesOnlyTheMousePosition) {
    Pointer p;
    p.Feed(MouseMotion(54, 96));
    p.Frame();
    EXPECT_EQ(p.input.touchCount(), 0);
    EXPECT_EQ(p.input.mousePosition(), Vector2(54, 864));
}

TEST(SdlInput, CancelEndsATouchInProgressAsCanceled) {
    Pointer p;
    p.Feed(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    p.Frame();
    // Cancel needs the Input because it queues an event there, which the next frame shows as the
    // Canceled phase.
    p.sdl.Cancel(p.input);
    EXPECT_EQ(p.Frame().phase, TouchPhase::Canceled);
    p.Feed(Finger(SDL_FINGERUP, 0.5f, 0.5f));  // the lift after the cancel is not a release
    p.sdl.Cancel(p.input);                     // nor is a cancel with nothing pressed
    p.Frame();
    EXPECT_EQ(p.input.touchCount(), 0);
    EXPECT_FALSE(p.input.GetMouseButtonUp(0));
}

TEST(SdlInput, OtherEventsAreNotPointerEvents) {
    Pointer p;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // Translate returns whether the event was a pointer event; a hover that starts no touch still
    // counts as one.
    EXPECT_FALSE(p.sdl.Translate(key, p.input));
    EXPECT_TRUE(p.sdl.Translate(MouseMotion(1, 1), p.input));
}

// In a window wider than the play area (here a high-density one: 360x250 window coordinates,
// 720x500 pixels), mouse and finger reach the game in play-area pixels; a press that begins on
// the backdrop beside it is no touch, while one that began inside may end outside.
TEST(SdlInput, APlayAreaInsideTheWindowTakesPressesInItsOwnPixelsOnly) {
    const PlayArea area{172, 0, 375, 500};
    for (const bool useFinger : {false, true}) {
        SCOPED_TRACE(useFinger ? "finger" : "mouse");
        Pointer p;
        p.sdl.SetSizes(360, 250, 720, 500, area);
        auto press = [&](Uint32 mouseType, Uint32 fingerType, int x, int y) {
            if (useFinger)
                p.Feed(Finger(fingerType, x / 360.0f, y / 250.0f));
            else
                p.Feed(MouseButton(mouseType, x, y));
        };
        press(SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, 40, 100);  // the left backdrop
        EXPECT_EQ(p.Frame().phase, TouchPhase::Canceled);
        EXPECT_FALSE(p.input.GetMouseButtonDown(0));
        press(SDL_MOUSEBUTTONUP, SDL_FINGERUP, 40, 100);
        p.Frame();
        EXPECT_FALSE(p.input.GetMouseButtonUp(0));

        press(SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, 101, 50);  // pixel 202, 400: inside
        const Touch down = p.Frame();
        EXPECT_EQ(down.phase, TouchPhase::Began);
        EXPECT_EQ(down.position, Vector2(30, 400));
        press(SDL_MOUSEBUTTONUP, SDL_FINGERUP, 350, 50);  // let go over the right backdrop
        const Touch up = p.Frame();
        EXPECT_EQ(up.phase, TouchPhase::Ended);
        EXPECT_EQ(up.position, Vector2(700 - 172, 400));
    }
}
