/*
 * Checks how an image clamps its fill amount and which points that fill draws, then how it takes
 * its size from a sprite. Points given to FillContains are shares of the image's own box, from {0,
 * 0} at the bottom left to {1, 1} at the top right. The fill tests reuse one image across the rows
 * of a table, so a row has to set whatever it depends on.
 */
#include <gtest/gtest.h>

#include <limits>

#include "UiFixture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UISystem.h"

using namespace engine;

using ImageTest = UiFixture;

TEST_F(ImageTest, FillAmountIsClampedToZeroToOne) {
    Image& image = MakeImage(MakeCanvas(), "bar");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with every bound, so a clamp built from plain comparisons can let it
    // through; the setter has to turn it into 0.
    const float cases[][2] = {{-0.5f, 0}, {0.3f, 0.3f}, {1.7f, 1}, {nan, 0}};
    for (const auto& c : cases) {
        image.SetFillAmount(c[0]);
        EXPECT_EQ(image.fillAmount(), c[1]) << c[0];
    }
}

TEST_F(ImageTest, FillCoversTheShareFromItsOrigin) {
    using M = Image::FillMethod;
    struct Case {
        const char* name;
        M method;
        // Counted 0 left and 1 right for horizontal, 0 bottom and 1 top for vertical; the radial
        // rows use 0 for the bottom, 2 for the top and 3 for the left.
        int origin;
        bool clockwise;
        float amount;
        Vector2 point;
        bool drawn;
    };
    // From the right, 0.3 covers x from 0.7 to 1, so 0.8 is drawn and 0.6 is not. Clockwise from
    // the left, the top middle is a quarter of the way round, which 0.26 just passes.
    const Case cases[] = {
        {"left origin, inside", M::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, true},
        {"left origin, beyond", M::Horizontal, 0, true, 0.3f, {0.4f, 0.5f}, false},
        {"right origin", M::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, true},
        {"right origin, beyond", M::Horizontal, 1, true, 0.3f, {0.6f, 0.5f}, false},
        {"bottom origin", M::Vertical, 0, true, 0.5f, {0.5f, 0.4f}, true},
        {"top origin, beyond", M::Vertical, 1, true, 0.5f, {0.5f, 0.4f}, false},
        {"empty", M::Horizontal, 0, true, 0, {0, 0}, false},
        {"full", M::Radial360, 0, true, 1, {0.5f, 0.1f}, true},
        // From the bottom, clockwise: a quarter reaches the left side, a half the top.
        {"radial quarter, left", M::Radial360, 0, true, 0.3f, {0.1f, 0.45f}, true},
        {"radial quarter, right", M::Radial360, 0, true, 0.3f, {0.9f, 0.45f}, false},
        {"radial counter-clockwise", M::Radial360, 0, false, 0.3f, {0.9f, 0.45f}, true},
        {"radial half from the top", M::Radial360, 2, true, 0.5f, {0.9f, 0.5f}, true},
        {"radial half from the top, left", M::Radial360, 2, true, 0.5f, {0.1f, 0.5f}, false},
        {"radial from the left", M::Radial360, 3, true, 0.26f, {0.5f, 0.9f}, true},
    };
    Image& image = MakeImage(MakeCanvas(), "gauge");
    image.type = Image::Type::Filled;
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        EXPECT_EQ(image.FillContains(c.point), c.drawn) << c.name;
    }
    image.type = Image::Type::Simple;  // a simple image ignores the fill
    EXPECT_TRUE(image.FillContains({0.9f, 0.45f}));
}

TEST_F(ImageTest, NativeSizeComesFromTheSprite) {
    Image& image = MakeImage(MakeCanvas(), "car");
    image.sprite = engine.ui.sprites.Find("car");
    ASSERT_NE(image.sprite, nullptr);
    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform()->sizeDelta, image.sprite->nativeSize);
}
