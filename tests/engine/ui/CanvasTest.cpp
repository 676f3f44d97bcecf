/*
 * Checks how a canvas turns the screen size into a scale factor and into its own size in canvas
 * units. The match value moves from width (0) to height (1), and an empty screen falls back to the
 * reference layout.
 */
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

TEST_F(CanvasTest, CanvasGetsARectTransformWhenItHasNone) {
    Canvas& canvas = MakeCanvas();
    EXPECT_NE(RectTransform::Of(canvas.gameObject()), nullptr);
}
