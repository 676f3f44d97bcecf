/*
 * Drives one slider by direct calls and by simulated touches, then checks its value, the anchors
 * of its fill and what it announces. The fixture's listener appends every notified value to
 * `heard`, so a test can check both the values and how often they were sent. Touch tests run
 * through whole engine frames and depend on where the bar lies on the 1080 by 1920 screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

struct SliderTest : UiFixture {
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> heard;

    void SetUp() override {
        // Must come first: it loads the scene that MakeCanvas creates objects in.
        UiFixture::SetUp();
        Canvas& canvas = MakeCanvas();
        // A bar 800 wide across the middle of the screen: x from 140 to 940.
        Image& bar = MakeImage(canvas, "bar", {0, 0}, {800, 60});
        slider = &bar.gameObject().AddComponent<Slider>();
        fill = &MakeRect(bar, "fill");
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    }
};

}  // namespace

TEST_F(SliderTest, ValueIsClampedAndEachChangeIsHeardOnce) {
    struct Case {
        float set;
        float value;
        bool heard;
    };
    const Case cases[] = {
        {0.25f, 0.25f, true}, {0.25f, 0.25f, false},  // the same value
        {1.5f, 1, true},      {7, 1, false},          // clamped back to where it was
        {-3, 0, true},        {std::numeric_limits<float>::quiet_NaN(), 0, false},
    };
    // The rows share one slider, so each starts from the value the last one left: 7 is silent
    // because 1.5 had already clamped to 1.
    for (const Case& c : cases) {
        heard.clear();
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.value) << c.set;
        EXPECT_EQ(heard.size(), c.heard ? 1u : 0u) << c.set;
    }
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(heard.size(), 0u);
}

TEST_F(SliderTest, RangeAndWholeNumbers) {
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->wholeNumbers = true;
    slider->SetValue(14.6f);
    EXPECT_EQ(slider->value(), 15);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    // 10 + 0.82 × 10 = 18.2, which rounds to 18.
    slider->SetNormalizedValue(0.82f);
    EXPECT_EQ(slider->value(), 18);
    EXPECT_EQ(heard, (std::vector<float>{15, 18}));
}

TEST_F(SliderTest, FillFollowsTheValue) {
    slider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.3f);
    slider->direction = Slider::Direction::RightToLeft;
    // Filling from the right, 0.4 covers 1 - 0.4 = 0.6 up to 1.
    slider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.6f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
}

TEST_F(SliderTest, DragSetsTheValueWhereTheTouchIsAndKeepsFollowingOffTheBar) {
    // (340 - 140) / 800 = 0.25.
    Down({340, 960});  // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    Move({740, 1300});  // off the bar, three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    Move({740, 1300});  // no move: no change heard
    // No move led here, so the release position itself must set the value, clamped from (2000 -
    // 140) / 800 = 2.325.
    Up({2000, 1300});   // past the end
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1}));
}

TEST_F(SliderTest, ShowOnlySliderIgnoresTouches) {
    slider->draggable = false;
    slider->SetValue(0.5f);
    Down({340, 960});
    Move({900, 960});
    Up({900, 960});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

TEST_F(SliderTest, WorksWithoutAGraphicOrRectAsAProgressValue) {
    auto& bar = scene->CreateGameObject("progress").AddComponent<Slider>();
    bar.SetValue(0.4f);
    EXPECT_FLOAT_EQ(bar.value(), 0.4f);
    bar.minValue = 1;  // a range given the wrong way round still clamps
    bar.maxValue = 0;
    // With the bounds swapped, 3 lands on the larger of the two, 1.
    bar.SetValue(3);
    EXPECT_FLOAT_EQ(bar.value(), 1);
}
