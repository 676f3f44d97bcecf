/*
 * Checks a glyph atlas that is filled on demand from font files. Find bakes a glyph the first time
 * it is asked for and widens a range of dirty rows, which MarkUploaded empties again. When the
 * atlas runs out of room it starts over and its generation goes up.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/gl/TextAtlas.h"

using namespace engine;

namespace {

constexpr const char* kFonts = "/usr/share/fonts/truetype/dejavu";

struct TextAtlasTest : ::testing::Test {
    TextAtlas atlas;
    void SetUp() override {
        std::string error;
        // Skipping returns from SetUp and keeps the test body from running, so the tests below can
        // rely on loaded fonts and an empty dirty range.
        if (!atlas.Load(kFonts, error))
            GTEST_SKIP() << error << " (the fonts-dejavu-core package)";
        atlas.MarkUploaded();
    }
};

}  // namespace

// A plain TEST, because the fixture would skip it on a machine without the fonts.
TEST(TextAtlasLoad, AMissingFontIsReported) {
    TextAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Load("/nonexistent/fonts", error));
    EXPECT_NE(error.find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_FALSE(atlas.loaded());
}

TEST_F(TextAtlasTest, GlyphsAreBakedOnceOnFirstUseAndReportedForUpload) {
    const TextAtlas::Glyph a = atlas.Find(TextAtlas::kRegular, U'A');
    EXPECT_TRUE(a.visible);
    EXPECT_GT(a.advance, 0.5f * TextAtlas::kBakeSize);
    EXPECT_GT(a.size.y, 0.7f * TextAtlas::kBakeSize);  // a capital's height and the padding
    EXPECT_LT(a.uv0.x, a.uv1.x);
    EXPECT_GT(a.uv0.y, a.uv1.y);  // the atlas rows run downwards
    ASSERT_LT(atlas.dirtyBegin(), atlas.dirtyEnd());
    // Only the rows of the new glyph are dirty, not the whole atlas.
    EXPECT_LE(atlas.dirtyEnd() - atlas.dirtyBegin(), static_cast<int>(a.size.y) + 1);
    atlas.MarkUploaded();
    const int count = atlas.glyphCount();
    atlas.Find(TextAtlas::kRegular, U'A');
    EXPECT_EQ(atlas.glyphCount(), count);
    EXPECT_EQ(atlas.dirtyBegin(), atlas.dirtyEnd());
}

TEST_F(TextAtlasTest, SpacesAdvanceWithoutAPictureAndBoldIsWider) {
    const TextAtlas::Glyph space = atlas.Find(TextAtlas::kRegular, U' ');
    EXPECT_FALSE(space.visible);
    EXPECT_GT(space.advance, 0);
    EXPECT_GT(atlas.Find(TextAtlas::kBold, U'W').advance,
              atlas.Find(TextAtlas::kRegular, U'W').advance);
    EXPECT_GT(atlas.ascent(TextAtlas::kRegular), 0);
    EXPECT_LT(atlas.descent(TextAtlas::kRegular), 0);
}

TEST_F(TextAtlasTest, AFullAtlasStartsAfresh) {
    // Far more distinct glyphs than one atlas holds.
    for (char32_t c = 0x100; atlas.generation() == 0 && c < 0x2000; ++c)
        atlas.Find(TextAtlas::kBold, c);
    // The loop stops at the first restart, so the count below covers only glyphs baked since then.
    EXPECT_EQ(atlas.generation(), 1);
    EXPECT_LT(atlas.glyphCount(), 400);
    EXPECT_TRUE(atlas.Find(TextAtlas::kRegular, U'Q').visible);
}
