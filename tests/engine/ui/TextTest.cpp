/*
 * Checks how text is measured, broken into lines, aligned and shrunk to fit. Expected numbers rest
 * on two ratios: a character is 0.55 of the font size wide and a line is 1.2 of it high.
 * ComputeLayout turns the label's fields and a box into lines, which hold offsets into the text
 * and an origin, and the tests read those directly without drawing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct TextTest : UiFixture {
    Text* label = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        label = &MakeRect(MakeCanvas(), "label").gameObject().AddComponent<Text>();
        label->fontSize = 20;  // 11 units a character, 24 a line
    }

    // Cuts the lines out of the label's current text by their offsets, so call it before the text
    // changes again after ComputeLayout.
    std::vector<std::string> Lines(const Text::Layout& layout) const {
        std::vector<std::string> out;
        for (const auto& line : layout.lines)
            out.push_back(label->text.substr(line.begin, line.end - line.begin));
        return out;
    }
};

}  // namespace

TEST_F(TextTest, MeasuresCharactersNotBytes) {
    EXPECT_FLOAT_EQ(Text::MeasureWidth("-5", 40), 2 * 0.55f * 40);
    // Three UTF-8 bytes make one character here, so the width is that of two characters, not four.
    // The literal is split because a hex escape takes in every hex digit after it and would
    // swallow the 5.
    EXPECT_FLOAT_EQ(Text::MeasureWidth("\xE2\x88\x92"
                                       "5",
                                       40),
                    2 * 0.55f * 40);                                       // a real minus
    EXPECT_FLOAT_EQ(Text::MeasureWidth("LV 5\nMAX", 10), 4 * 0.55f * 10);  // the widest line
    EXPECT_FLOAT_EQ(Text::MeasureWidth("", 10), 0);
}

TEST_F(TextTest, WrapsAtSpacesToTheBoxWidth) {
    struct Case {
        const char* text;
        int columns;  // box width in characters
        bool wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"RELEASE TO GO!", 20, true, {"RELEASE TO GO!"}},
        {"RELEASE TO GO!", 10, true, {"RELEASE TO", "GO!"}},
        {"RELEASE TO GO!", 7, true, {"RELEASE", "TO GO!"}},
        {"RELEASE   TO", 9, true, {"RELEASE", "TO"}},  // spaces at a break are dropped
        {"SUPERCALIFRAGILISTIC", 8, true, {"SUPERCAL", "IFRAGILI", "STIC"}},
        {"TIME: 12s\nDAY 3", 20, true, {"TIME: 12s", "DAY 3"}},
        {"a\n\nb", 5, true, {"a", "", "b"}},
        {"RELEASE TO GO!", 5, false, {"RELEASE TO GO!"}},
        {"", 5, true, {}},
    };
    for (const Case& c : cases) {
        label->text = c.text;
        label->wrap = c.wrap;
        // The width is an exact number of characters, so a line that just fits must be kept whole:
        // SUPERCAL is 8 × 11 = 88 wide in a box of 88. The height of 1000 leaves room for every
        // case.
        const auto layout = label->ComputeLayout({c.columns * 11.0f, 1000});
        EXPECT_EQ(Lines(layout), c.lines) << c.text << " in " << c.columns;
    }
}

TEST_F(TextTest, NineWayAlignmentPlacesTheBlockInTheBox) {
    label->text = "ABCD\nAB";  // 44 and 22 wide, 48 tall
    const Vector2 box{100, 100};
    struct Case {
        TextAnchor anchor;
        Vector2 first, second;  // bottom-left of each line
    };
    // Origins are measured up from the bottom-left of the box. Centred, the lines start at (100 -
    // 44) / 2 = 28 and (100 - 22) / 2 = 39. In the middle, the block's bottom is (100 - 48) / 2 =
    // 26, and the first line sits 24 above that at 50.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0, 76}, {0, 52}},
        {TextAnchor::UpperCenter, {28, 76}, {39, 52}},
        {TextAnchor::UpperRight, {56, 76}, {78, 52}},
        {TextAnchor::MiddleLeft, {0, 50}, {0, 26}},
        {TextAnchor::MiddleCenter, {28, 50}, {39, 26}},
        {TextAnchor::LowerRight, {56, 24}, {78, 0}},
    };
    for (const Case& c : cases) {
        label->alignment = c.anchor;
        const auto layout = label->ComputeLayout(box);
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_NEAR(layout.lines[0].origin.x, c.first.x, 1e-3f);
        EXPECT_NEAR(layout.lines[0].origin.y, c.first.y, 1e-3f);
        EXPECT_NEAR(layout.lines[1].origin.x, c.second.x, 1e-3f);
        EXPECT_NEAR(layout.lines[1].origin.y, c.second.y, 1e-3f);
    }
}

TEST_F(TextTest, BestFitShrinksToTheLargestSizeThatFits) {
    label->text = "COLLECT";  // 7 characters
    label->fontSize = 60;
    label->minFontSize = 10;
    label->bestFit = true;
    label->wrap = false;
    // 7 × 0.55 × size <= 200 gives 51.9; one line 1.2 × size <= 100 gives 83.
    EXPECT_FLOAT_EQ(label->ComputeLayout({200, 100}).fontSize, 51);
    // Width would allow 103.9 and height 83, both above the set size of 60.
    EXPECT_FLOAT_EQ(label->ComputeLayout({400, 100}).fontSize, 60);  // never grows
    // 20 / (7 × 0.55) is about 5.2, below the minimum of 10.
    EXPECT_FLOAT_EQ(label->ComputeLayout({20, 100}).fontSize, 10);   // the floor when nothing fits
    label->bestFit = false;
    EXPECT_FLOAT_EQ(label->ComputeLayout({200, 100}).fontSize, 60);
}

TEST_F(TextTest, LayoutUsesTheRectangleByDefaultAndLabelsLetTouchesThrough) {
    // At 11 units a character, 110 holds ten: HIRE CREW takes nine, and adding NOW would need
    // thirteen.
    label->rectTransform()->sizeDelta = {110, 200};
    label->text = "HIRE CREW NOW";
    EXPECT_EQ(Lines(label->ComputeLayout()), (std::vector<std::string>{"HIRE CREW", "NOW"}));
    EXPECT_FALSE(label->raycastTarget);
}
