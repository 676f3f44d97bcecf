#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

using namespace engine;

using CanvasTest = UiFixture;

TEST_F(CanvasTest, ScaleFactorMatchesWidthHeightOrTheirGeometricBlend) {
    struct Case {
        Vector2 screen;
        float match;
        float expected;
    };
    const Vector2 reference{1080, 1920};
    const Case cases[] = {
        {{1080, 1920}, 0, 1},
        {{540, 960}, 0, 0.5f},
        {{1080, 2340}, 0, 1},
        {{1080, 2340}, 1, 2340 / 1920.0f},
        {{1536, 2048}, 0, 1536 / 1080.0f},
        {{1536, 2048}, 1, 2048 / 1920.0f},
        {{1536, 2048}, 0.5f, std::sqrt(1536 / 1080.0f * 2048 / 1920.0f)},
        {{1536, 2048}, 7, 2048 / 1920.0f},  // clamped to height
        {{0, 0}, 0, 1},                     // no screen yet
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Canvas::ScaleFactor(c.screen, reference, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(CanvasTest, SizeInCanvasUnitsFollowsTheScreen) {
    Canvas& canvas = MakeCanvas();
    SetScreen(540, 1170);  // tall phone: the width is kept, the height grows
    // 540 / 1080 = 0.5, and dividing the screen by that gives 1080 by 1170 / 0.5 = 2340 units.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(canvas.size().x, 1080);
    EXPECT_FLOAT_EQ(canvas.size().y, 2340);
    SetScreen(0, 0);  // before the platform reports a size, the layout is its reference
    EXPECT_EQ(canvas.screenSize(), Vector2(1080, 1920));
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1);
}

// By default the reference rectangle always fits whole: a screen wider than it keeps the
// reference height and gains width; a taller one keeps the width and gains height.
TEST_F(CanvasTest, ExpandKeepsTheWholeReferenceOnEveryShape) {
    Canvas& canvas = MakeCanvas();
    struct Case {
        int width, height;
        Vector2 units;
    };
    const Case cases[] = {
        {540, 960, {1080, 1920}}, {540, 1170, {1080, 2340}},  {768, 1024, {1440, 1920}},
        {375, 500, {1440, 1920}}, {1620, 2160, {1440, 1920}}, {1920, 1080, {3413.3333f, 1920}},
    };
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        EXPECT_NEAR(canvas.size().x, c.units.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas.size().y, c.units.y, 0.01f) << c.width << "x" << c.height;
        EXPECT_GE(canvas.size().x, canvas.referenceResolution.x - 0.01f);
        EXPECT_GE(canvas.size().y, canvas.referenceResolution.y - 0.01f);
    }
    canvas.screenMatchMode = Canvas::ScreenMatchMode::MatchWidthOrHeight;
    SetScreen(768, 1024);  // matching width crops the reference's height on a tablet
    EXPECT_FLOAT_EQ(canvas.size().x, 1080);
    EXPECT_FLOAT_EQ(canvas.size().y, 1440);
}

TEST_F(CanvasTest, CanvasGetsARectTransformWhenItHasNone) {
    Canvas& canvas = MakeCanvas();
    EXPECT_NE(RectTransform::Of(canvas.gameObject()), nullptr);
}
