/*
 * Checks the layout arithmetic that turns anchors, pivot, size and offsets into screen pixels, and
 * its inverse. A point passes from the rectangle's own units through its parents' scale and
 * rotation to canvas units, and the canvas scale factor then gives pixels, with y pointing up. The
 * tests take these stages one by one and together: plain placement, nested transforms, hit
 * testing, corner offsets, placing by screen point, and a rectangle with no canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/base/Math.h"

using namespace engine;

namespace {

// The hundredth of a pixel allows for float rounding in scaling and rotation; the label tells
// apart the points checked in one test.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
}

struct PlacementCase {
    const char* name;
    Vector2 screen;
    float match;
    // Position and size are in canvas units, unlike the screen and the expected corners. Along a
    // stretched axis the size is added to the span between the anchors, so it may be negative.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector2 expectedMin, expectedMax;  // screen pixels
};

}  // namespace

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheScreenRectangle) {
    // For the top-right case on the 540 x 1170 screen, the scale is 0.5 and the canvas 1080 x
    // 2340. The pivot, here the top-right corner, lies at (1080 - 20, 2340 - 30) = (1060, 2310),
    // the opposite corner at (860, 2210), and halving gives (430, 1105) to (530, 1155). The
    // stretched strip is 1080 - 100 = 980 units wide, from 50 to 1030, before scaling by 2/3.
    const PlacementCase cases[] = {
        {"centred, reference screen",
         {1080, 1920},
         0,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {490, 910},
         {590, 1010}},
        {"centred, half-size screen",
         {540, 960},
         0,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {245, 455},
         {295, 505}},
        {"top-right corner, tall phone",
         {1080, 2340},
         0,
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {200, 100},
         {860, 2210},
         {1060, 2310}},
        {"top-right corner, tall phone at half size",
         {540, 1170},
         0,
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {200, 100},
         {430, 1105},
         {530, 1155}},
        {"bottom strip stretched across",
         {720, 1280},
         0,
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 50},
         {-100, 200},
         {50 * 2 / 3.0f, 50 * 2 / 3.0f},
         {1030 * 2 / 3.0f, 250 * 2 / 3.0f}},
        {"matching height on a tablet",
         {1536, 2048},
         1,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {150, 150},
         {688, 944},
         {848, 1104}},
        {"pivot at the bottom-left, offset from the centre",
         {1080, 1920},
         0,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {10, -10},
         {100, 50},
         {550, 950},
         {650, 1000}},
    };
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas, "box");
    // One rectangle serves all cases, so each round has to set the screen, the match and every
    // layout value again before reading the corners.
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreen(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        canvas.matchWidthOrHeight = c.match;
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.size;
        rt.SetAnchoredPosition(c.position);
        // The corners run clockwise from the bottom-left, so 0 and 2 are the minimum and maximum
        // while the rectangle is not turned.
        const auto corners = rt.GetWorldCorners();
        ExpectNear(corners[0], c.expectedMin, "bottom-left");
        ExpectNear(corners[1], {c.expectedMin.x, c.expectedMax.y}, "top-left");
        ExpectNear(corners[2], c.expectedMax, "top-right");
        ExpectNear(corners[3], {c.expectedMax.x, c.expectedMin.y}, "bottom-right");
        const Vector2 inside = (c.expectedMin + c.expectedMax) * 0.5f;
        EXPECT_TRUE(rt.RectangleContainsScreenPoint(inside));
        EXPECT_FALSE(rt.RectangleContainsScreenPoint(c.expectedMax + Vector2(1, 1)));
    }
}

TEST_F(RectTransformTest, RectIsRelativeToThePivotInCanvasUnits) {
    SetScreen(540, 960);  // half scale: units stay those of the reference layout
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas, "bar", {0, 0}, {-100, 40});
    rt.anchorMin = {0, 0.5f};
    rt.anchorMax = {1, 0.5f};
    rt.pivot = {0.25f, 0};
    // The width is 1080 - 100 = 980, and a pivot a quarter of the way along puts the left edge at
    // -0.25 * 980 = -245. The half-size screen changes none of these numbers.
    EXPECT_EQ(rt.rect(), (Rect{-245, 0, 980, 40}));
    EXPECT_EQ(RectTransform::Of(canvas.gameObject())->rect(), (Rect{-540, -960, 1080, 1920}));
}

TEST_F(RectTransformTest, ChildMeasuresFromItsParentsScaledAndTurnedRectangle) {
    Canvas& canvas = MakeCanvas();
    RectTransform& parent = MakeRect(canvas, "panel", {100, 200}, {400, 300}, {0, 0});
    // The anchored position places the pivot, so this moves the panel's bottom-left corner to
    // (100, 200), which is also the point it scales and turns about.
    parent.pivot = {0, 0};
    RectTransform& child = MakeRect(parent, "badge", {0, 0}, {50, 50}, {1, 1});

    ExpectNear(child.position(), {500, 500}, "plain");
    parent.transform().SetLocalScale({2, 2, 1});
    // The child's anchor is the panel's top-right corner, (400, 300) from its pivot: doubled, that
    // gives (100 + 800, 200 + 600). The child's half size of 25 doubles too, so its corner lies 50
    // lower and 50 further left.
    ExpectNear(child.position(), {900, 800}, "scaled");
    ExpectNear(child.GetWorldCorners()[0], {850, 750}, "scaled corner");

    // Undoes the scale so that the turn is measured alone: a quarter turn counter-clockwise takes
    // (400, 300) to (-300, 400).
    parent.transform().SetLocalScale({1, 1, 1});
    parent.transform().SetLocalEulerAngles({0, 0, 90});  // counter-clockwise on screen
    ExpectNear(child.position(), {100 - 300, 200 + 400}, "turned");
    // Turned a quarter: the child's bottom-left corner now lies to the bottom-right.
    ExpectNear(child.GetWorldCorners()[0], {100 - 300 + 25, 200 + 400 - 25}, "turned corner");
}

TEST_F(RectTransformTest, TurnedRectangleContainsOnlyItsOwnArea) {
    Canvas& canvas = MakeCanvas();
    RectTransform& needle = MakeRect(canvas, "needle", {0, 0}, {400, 20});
    needle.transform().SetLocalEulerAngles({0, 0, 45});
    const Vector2 centre{540, 960};
    // A point 150 units along the 45-degree needle, inside its half length of 200. The point 150
    // to the right would be inside an unturned needle, so the pair fails if the rotation is
    // ignored.
    const float d = 150 / std::sqrt(2.0f);
    EXPECT_TRUE(needle.RectangleContainsScreenPoint(centre + Vector2(d, d)));
    EXPECT_FALSE(needle.RectangleContainsScreenPoint(centre + Vector2(150, 0)));
    // A zero scale cannot be inverted to bring the point into local units, so even the centre has
    // to count as outside.
    needle.transform().SetLocalScale({0, 1, 1});  // squashed to a line: no inside
    EXPECT_FALSE(needle.RectangleContainsScreenPoint(centre));
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas, "panel");
    rt.StretchToParent();
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    ExpectNear(rt.offsetMin(), {10, 20}, "min");
    ExpectNear(rt.offsetMax(), {-30, -40}, "max");
    ExpectNear(rt.GetWorldCorners()[0], {10, 20}, "bottom-left");
    ExpectNear(rt.GetWorldCorners()[2], {1050, 1880}, "top-right");
    // Moving one corner means changing the size as well: sizeDelta is offsetMax minus offsetMin,
    // so it goes from (-40, -60) to (-30, -40) while the top-right corner stays at (1050, 1880).
    rt.SetOffsetMin({0, 0});
    ExpectNear(rt.GetWorldCorners()[0], {0, 0}, "bottom-left moved");
    ExpectNear(rt.GetWorldCorners()[2], {1050, 1880}, "top-right kept");
}

TEST_F(RectTransformTest, AnchoredPositionIsTheTransformsLocalPosition) {
    Canvas& canvas = MakeCanvas();
    RectTransform& slot = MakeRect(canvas, "slot", {-200, 0});
    RectTransform& icon = MakeRect(canvas, "icon", {300, 300}, {80, 80});
    icon.transform().SetParent(&slot.transform(), false);
    // Written through the transform and read back through the rectangle, so the two must share one
    // position. Zero puts the icon's pivot on its anchor, the slot's centre.
    icon.transform().SetLocalPosition({0, 0, 0});  // into the slot, on its anchors
    ExpectNear(icon.anchoredPosition(), {0, 0}, "anchored");
    ExpectNear(icon.position(), slot.position(), "centred in the slot");
}

TEST_F(RectTransformTest, SetPositionPlacesThePivotAtAScreenPoint) {
    SetScreen(540, 960);
    Canvas& canvas = MakeCanvas();
    RectTransform& parent = MakeRect(canvas, "row", {0, -300}, {600, 100});
    parent.transform().SetLocalScale({2, 2, 1});
    RectTransform& icon = MakeRect(parent, "icon", {0, 0}, {50, 50}, {0, 1});
    // Needs the whole chain undone. Pixel (100, 700) is (200, 1400) in canvas units, (-340, 740)
    // from the row's pivot at (540, 660), and (-170, 370) once its scale of 2 is removed. Measured
    // from the top-left anchor at (-300, 50), the anchored position becomes (130, 320).
    icon.SetPosition({100, 700});
    ExpectNear(icon.position(), {100, 700}, "pivot");
}

TEST_F(RectTransformTest, OutsideACanvasMeasuresInPixelsFromTheOrigin) {
    GameObject& go = scene->CreateGameObject("loose");
    auto& rt = go.AddComponent<RectTransform>();
    rt.sizeDelta = {10, 20};
    rt.SetAnchoredPosition({5, 5});
    // With no parent rectangle the anchors fall on the screen origin and one unit is one pixel:
    // the pivot is at (5, 5), and half of 10 x 20 below and left of it is (0, -5).
    ExpectNear(rt.GetWorldCorners()[0], {0, -5}, "bottom-left");
}
