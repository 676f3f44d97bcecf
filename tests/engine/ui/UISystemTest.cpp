/*
 * Drives the UI system with raycasts, touches and the back key, and checks which graphic or
 * control answers. A raycast looks for the top-most graphic that takes raycasts, first by canvas
 * order and then by place in the hierarchy, and names the control that graphic belongs to. A press
 * stays tied to the control it began on until the touch ends, and clicks only if the release is
 * over that control. Input is queued on engine.input and takes effect in the next engine.Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// Turns a miss into "none", so that a table row can expect an empty hit in the same way as a named
// graphic.
const char* NameOf(const UIHit& hit) {
    return hit.graphic ? hit.graphic->name().c_str() : "none";
}

}  // namespace

using UISystemTest = UiFixture;

TEST_F(UISystemTest, RaycastPicksTheTopMostTarget) {
    // Canvas "low" sorts below "main" though it is enabled later; "high" sorts above both.
    Canvas& main = MakeCanvas("main", 0);
    // Made after "main" but sorted below it, so creation order alone would give the wrong answer.
    Canvas& low = MakeCanvas("low", -1);
    Canvas& high = MakeCanvas("high", 5);

    RectTransform& back = MakeRect(main, "back");
    back.StretchToParent();
    back.gameObject().AddComponent<Image>();
    // Centred at {540, 960}, this spans x from -460 to 1540 and y from -540 to 2460, well past the
    // screen. That is why {-5, -5} still hits it and {-500, -500} does not.
    MakeImage(low, "under", {0, 0}, {2000, 3000});
    // Covers x from 290 to 590, while "second" covers 490 to 790; they overlap around the middle
    // of the screen at 540.
    Image& first = MakeImage(main, "first", {-100, 0}, {300, 300});
    MakeImage(main, "second", {100, 0}, {300, 300});  // later sibling: over "first"
    // The offset is from the centre of "first" at 440, which puts the child at x = 340, left of
    // where "second" begins.
    MakeImage(first, "child", {-100, 0}, {50, 50});   // over its parent
    MakeImage(main, "clear", {0, 500}, {300, 300}).raycastTarget = false;
    Text& label = MakeRect(main, "label", {0, -500}, {300, 300}).gameObject().AddComponent<Text>();
    label.text = "labels let touches through";
    MakeImage(main, "hidden", {0, 800}, {300, 300}).gameObject().SetActive(false);
    MakeImage(main, "off", {300, 800}, {100, 100}).SetEnabled(false);
    MakeImage(high, "popup", {200, 0}, {100, 100});

    struct Case {
        Vector2 point;
        const char* expected;
    };
    // Screen points are the anchored positions added to the middle {540, 960}, with y growing
    // upwards.
    const Case cases[] = {
        {{300, 960}, "first"},             // only the first square
        {{540, 960}, "second"},            // both squares: the later sibling
        {{540 - 200, 960}, "child"},       // the child over its parent
        {{740, 960}, "popup"},             // the higher canvas over "second"
        {{540, 960 + 500}, "back"},        // through the image that takes no raycasts
        {{540, 960 - 500}, "back"},        // through the label
        {{540, 960 + 800}, "back"},        // inactive object
        {{540 + 300, 960 + 800}, "back"},  // disabled image
        {{-5, -5}, "under"},               // off the main canvas: the lower canvas's oversize image
        {{-500, -500}, "none"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(NameOf(engine.ui.Raycast(c.point)), c.expected)
            << c.point.x << "," << c.point.y;

    // A disabled canvas drops out of the raycast at once, with no frame in between.
    high.SetEnabled(false);
    EXPECT_STREQ(NameOf(engine.ui.Raycast({740, 960})), "second");
    // "main" has order 0, so 1 lifts the oversize image over both squares.
    low.sortingOrder = 1;  // now over main
    engine.Step(kDt);
    EXPECT_STREQ(NameOf(engine.ui.Raycast({540, 960})), "under");
}

TEST_F(UISystemTest, TouchOnAChildGraphicGoesToTheNearestControlAbove) {
    Canvas& canvas = MakeCanvas();
    // The button spans x from 340 to 740, and the icon inside it is centred at 440, so the touch
    // point lies on both.
    Button& button = MakeButton(canvas, "start", {0, 0}, {400, 200});
    Image& icon = MakeImage(button, "icon", {-100, 0}, {80, 80});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    EXPECT_EQ(engine.ui.Raycast({440, 960}).control, &button);
    Tap({440, 960});
    EXPECT_EQ(clicks, 1);
    // The hit keeps the two apart: the graphic is what was touched, the control is the button
    // above it that gets the click.
    EXPECT_EQ(engine.ui.Raycast({440, 960}).graphic, &icon);
}

TEST_F(UISystemTest, ClickNeedsTheReleaseOverTheControlThePressBeganOn) {
    Canvas& canvas = MakeCanvas();
    Button& a = MakeButton(canvas, "a", {-200, 0});
    Button& b = MakeButton(canvas, "b", {200, 0});
    int clicksA = 0;
    int clicksB = 0;
    a.onClick.AddListener([&] { ++clicksA; });
    b.onClick.AddListener([&] { ++clicksB; });
    // The buttons are 100 wide and centred on these points, so the wiggle to {370, 980} is still
    // inside the first one.
    const Vector2 onA{340, 960};
    const Vector2 onB{740, 960};
    const Vector2 nowhere{540, 200};

    enum Kind { kDown, kMove, kUp, kCancel };
    struct Step {
        Kind kind;
        Vector2 at;
    };
    struct Case {
        const char* name;
        // Played one per frame, so that the UI sees each event on its own rather than a press and
        // release together.
        std::vector<Step> steps;
        int expectedA, expectedB;
    };
    const Case cases[] = {
        {"tap", {{kDown, onA}, {kUp, onA}}, 1, 0},
        {"wiggle on the button", {{kDown, onA}, {kMove, onA + Vector2(30, 20)}, {kUp, onA}}, 1, 0},
        {"off and back on", {{kDown, onA}, {kMove, nowhere}, {kMove, onA}, {kUp, onA}}, 1, 0},
        {"moved off, released elsewhere", {{kDown, onA}, {kMove, nowhere}, {kUp, nowhere}}, 0, 0},
        {"released over another button", {{kDown, onA}, {kMove, onB}, {kUp, onB}}, 0, 0},
        {"began elsewhere, released on a button",
         {{kDown, nowhere}, {kMove, onB}, {kUp, onB}},
         0,
         0},
        {"cancelled by the system", {{kDown, onA}, {kCancel, onA}}, 0, 0},
    };
    for (const Case& c : cases) {
        // Only the counts start afresh; the buttons and the UI system carry over from row to row,
        // so a press left behind would spoil the next row.
        clicksA = clicksB = 0;
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case kDown:
                    engine.input.PointerDown(s.at);
                    break;
                case kMove:
                    engine.input.PointerMove(s.at);
                    break;
                case kUp:
                    engine.input.PointerUp(s.at);
                    break;
                case kCancel:
                    engine.input.PointerCancel();
                    break;
            }
            engine.Step(kDt);
        }
        EXPECT_EQ(clicksA, c.expectedA) << c.name;
        EXPECT_EQ(clicksB, c.expectedB) << c.name;
        // However the touch ended, by release or by cancel, the UI must have let go of the
        // control.
        EXPECT_EQ(engine.ui.pressedControl(), nullptr) << c.name;
    }
}

TEST_F(UISystemTest, PressedTintShowsWhileTheTouchIsHeldOverTheControl) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, "b");
    button.targetGraphic->color = {1, 0, 0, 1};  // authored colour: the tint multiplies it
    Graphic& g = *button.targetGraphic;
    EXPECT_EQ(g.tint(), button.normalColor);
    Down({540, 960});
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(g.tint(), button.pressedColor);
    // The final colour is the authored colour times the tint: red 1 * 0.784 = 0.784, while green
    // and blue stay 0 whatever the tint.
    EXPECT_EQ(g.finalColor(), (Color{0.784f, 0, 0, 1}));
    // Sliding off drops the tint but not the press, so sliding back on below shows it again
    // without a new touch.
    Move({540, 100});
    EXPECT_EQ(g.tint(), button.normalColor);
    Move({545, 960});
    EXPECT_EQ(g.tint(), button.pressedColor);
    Up({545, 960});
    EXPECT_EQ(g.tint(), button.normalColor);
    // The tint follows the flag at once; no frame is stepped before the check.
    button.SetInteractable(false);
    EXPECT_EQ(g.tint(), button.disabledColor);
    // Tints are kept apart from the authored colour, which has to come through all these states
    // unchanged.
    EXPECT_EQ(g.color, (Color{1, 0, 0, 1}));
}

TEST_F(UISystemTest, NonInteractableControlStillCatchesTheTouchButDoesNotClick) {
    Canvas& canvas = MakeCanvas();
    Button& under = MakeButton(canvas, "under", {0, 0}, {400, 400});
    // A later sibling in the middle of the larger button, so a touch at {540, 960} lies inside
    // both.
    Button& over = MakeButton(canvas, "over");
    int clicksUnder = 0;
    int clicksOver = 0;
    under.onClick.AddListener([&] { ++clicksUnder; });
    over.onClick.AddListener([&] { ++clicksOver; });
    over.SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(clicksOver, 0);
    EXPECT_EQ(clicksUnder, 0);  // the disabled button is still on top
    EXPECT_FALSE(over.isPressed());

    over.SetInteractable(true);
    Down({540, 960});
    // Disabling has to end the press already under way, not just refuse new ones.
    over.SetInteractable(false);  // turned off while held: the release does nothing
    Up({540, 960});
    EXPECT_EQ(clicksOver, 0);
    // Turning it on again must not revive the old press; it takes a fresh tap to bring the count
    // to 1.
    over.SetInteractable(true);
    Tap({540, 960});
    EXPECT_EQ(clicksOver, 1);
}

TEST_F(UISystemTest, TouchesStayVisibleToTheGameAndReportWhetherTheyAreOverUI) {
    Canvas& canvas = MakeCanvas();
    MakeButton(canvas, "b");
    // The UI reads the touch without using it up, so the game sees the same touch in the same
    // frame and has to ask IsPointerOverUI if it wants to leave it alone.
    Down({540, 960});
    EXPECT_EQ(engine.input.touchCount(), 1);
    EXPECT_EQ(engine.input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(engine.ui.IsPointerOverUI());
    // The button covers 490 to 590 across, so {100, 100} is off it although the press began there.
    Move({100, 100});
    EXPECT_FALSE(engine.ui.IsPointerOverUI());
    EXPECT_EQ(engine.input.GetTouch(0).phase, TouchPhase::Moved);
    Up({100, 100});
}

TEST_F(UISystemTest, ControlsThatGoAwayWhileHeldAreForgotten) {
    Canvas& canvas = MakeCanvas();
    Button& first = MakeButton(canvas, "first");
    int clicks = 0;
    first.onClick.AddListener([&] { ++clicks; });
    Down({540, 960});
    first.gameObject().SetActive(false);
    Up({540, 960});
    // Active again only after the release, so the touch must have been forgotten when the object
    // went inactive.
    first.gameObject().SetActive(true);
    EXPECT_EQ(clicks, 0);

    Down({540, 960});
    // The UI still has this control as pressed when it is destroyed; neither the raycast nor the
    // release that follows may reach the dead object.
    engine.scenes.DestroyImmediate(first.gameObject());
    EXPECT_EQ(engine.ui.Raycast({540, 960}).graphic, nullptr);
    Up({540, 960});
    EXPECT_EQ(engine.ui.pressedControl(), nullptr);
}

TEST_F(UISystemTest, LayoutFollowsTheScreenSize) {
    Canvas& canvas = MakeCanvas();
    // Anchored to the top right corner: 60 in from {1080, 1920} puts its centre at {1020, 1860}.
    MakeRect(canvas, "corner", {-60, -60}, {100, 100}, {1, 1}).gameObject().AddComponent<Image>();
    engine.Step(kDt);
    EXPECT_NE(engine.ui.Raycast({1020, 1860}).graphic, nullptr);
    // On the smaller screen the old point lies outside altogether, and the image has to be found
    // near the new corner, here at {510, 1140}.
    SetScreen(540, 1170);
    engine.Step(kDt);
    EXPECT_EQ(engine.ui.Raycast({1020, 1860}).graphic, nullptr);
    EXPECT_NE(engine.ui.Raycast({540 - 30, 1170 - 30}).graphic, nullptr);
}

TEST_F(UISystemTest, BackKeyClicksTheTopMostBackButtonAFingerCouldTap) {
    Canvas& main = MakeCanvas("main", 0);
    Canvas& high = MakeCanvas("high", 5);
    std::vector<std::string> clicks;
    // Makes a button that writes its name into the shared list, so the list shows both which
    // button was clicked and in what order.
    auto button = [&](Canvas& canvas, const char* name, Vector2 at, bool back) -> Button& {
        Button& b = MakeButton(canvas, name, at, {200, 200});
        b.backKey = back;
        // The name is captured by value because the listener outlives this call; the list is a
        // local of the test and outlives the clicks.
        b.onClick.AddListener([&clicks, name] { clicks.push_back(name); });
        return b;
    };
    // Centred at x = 240, and "top" at x = 840; at 200 wide they do not overlap, so only sibling
    // order ranks them.
    Button& low = button(main, "low", {-300, 0}, true);
    Button& top = button(main, "top", {300, 0}, true);  // a later sibling: over "low"
    button(main, "plain", {0, 400}, false);
    auto back = [&] {
        engine.input.BackKey();
        engine.Step(kDt);
    };

    back();
    EXPECT_EQ(clicks, std::vector<std::string>{"top"});
    EXPECT_FALSE(engine.ui.backKeyLeft());

    // Covered at its middle by a catcher on a higher canvas: no finger reaches "top".
    Image& cover = MakeImage(high, "cover", {300, 0}, {50, 50});
    // The cover is 50 wide on a button 200 wide. Most of the button is still bare, but its middle
    // decides whether it counts as reachable.
    EXPECT_FALSE(engine.ui.Reachable(top));
    EXPECT_TRUE(engine.ui.Reachable(low));
    back();
    EXPECT_EQ(clicks, (std::vector<std::string>{"top", "low"}));
    // The cover is the top-most target now, so the answer is the order of its canvas.
    EXPECT_EQ(engine.ui.topTargetOrder(-1), 5);

    // None live: the key is left for the game, and the plain button is never taken.
    low.SetInteractable(false);
    // "top" is covered and "low" is off, so no back button can take the key.
    back();
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(engine.ui.backKeyLeft());
    // The leftover key lasts for one frame only; the game has to read it before the next step
    // clears it.
    engine.Step(kDt);
    EXPECT_FALSE(engine.ui.backKeyLeft());

    cover.gameObject().SetActive(false);
    // "low" is still off, so the click can come only from "top", which is reachable again with the
    // cover gone.
    back();
    EXPECT_EQ(clicks.back(), "top");
    EXPECT_EQ(engine.ui.topTargetOrder(-1), 0);
}
