/*
 * Checks how a tree of canvases, images and labels is turned into quads, and how those quads are
 * grouped into runs for drawing. Each test builds a small scene, calls Build and reads back the
 * vertices, indices and runs, so no GL context is involved. A quad takes four vertices and six
 * indices, and quads stand in drawing order. Labels also need a loaded TextAtlas; the other tests
 * pass null for it.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlShaders.h"
#include "engine/platform/gl/TextAtlas.h"
#include "engine/platform/gl/UiBatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// Tests that lay out text skip when this directory cannot be loaded; the rest do not use it.
constexpr const char* kFonts = "/usr/share/fonts/truetype/dejavu";

// A 200 × 100 screen whose canvases measure in pixels; no GL needed.
struct UiBatcherTest : testutil::OneSceneTest {
    UiBatcher batcher;

    void SetUp() override {
        OneSceneTest::SetUp();
        engine.input.SetScreenSize(200, 100);
    }

    Canvas& MakeCanvas(int order = 0, Transform* parent = nullptr) {
        GameObject& go = scene->CreateGameObject("canvas", parent);
        Canvas& c = go.AddComponent<Canvas>();
        // Equal to the screen size, so one canvas unit is one pixel and the expected positions can
        // be read directly from the sizes.
        c.referenceResolution = {200, 100};
        c.sortingOrder = order;
        return c;
    }

    // An image `red` coloured, so the drawing order can be read back from the quads.
    Image& MakeImage(Component& parent, float red, Vector2 size = {10, 10}) {
        GameObject& go = scene->CreateGameObject("image", &parent.transform());
        Image& image = go.AddComponent<Image>();
        image.rectTransform()->sizeDelta = size;
        image.color = {red, 0, 0, 1};
        return image;
    }

    // One red byte per quad, in drawing order, taken from the first of its four vertices. A colour
    // given as n / 255 comes back as n, which lets the tests name images by number.
    std::vector<int> Reds() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < batcher.vertices().size(); i += 4)
            out.push_back(batcher.vertices()[i].color[0]);
        return out;
    }
};

}  // namespace

TEST_F(UiBatcherTest, CanvasesDrawBySortingOrderAndChildrenOverParents) {
    Canvas& top = MakeCanvas(5);
    Canvas& bottom = MakeCanvas(-1);
    Image& parent = MakeImage(top, 50 / 255.0f);
    MakeImage(parent, 60 / 255.0f);
    MakeImage(top, 70 / 255.0f);
    MakeImage(bottom, 10 / 255.0f);
    // A canvas inside another draws as a canvas of its own order, not as a child.
    Canvas& nested = MakeCanvas(0, &top.transform());
    MakeImage(nested, 30 / 255.0f);
    batcher.Build(engine.ui, nullptr);
    // The orders are -1, 0 and 5, the reverse of the order in which the canvases were created.
    // Within the top canvas the child 60 follows its parent 50 and comes before the sibling 70, so
    // the walk is depth first.
    EXPECT_EQ(Reds(), (std::vector<int>{10, 30, 50, 60, 70}));
    EXPECT_EQ(batcher.indices().size(), 5u * 6);
}

TEST_F(UiBatcherTest, GroupAlphaMultipliesAndFadedSubtreesAreLeftOut) {
    Canvas& canvas = MakeCanvas();
    Image& panel = MakeImage(canvas, 1);
    panel.color.a = 0.5f;
    panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& hidden = MakeImage(canvas, 1);
    hidden.gameObject().AddComponent<CanvasGroup>().alpha = 0;
    // Opaque itself, but it lies under a group of alpha 0 and goes with it.
    MakeImage(hidden, 1);
    MakeImage(canvas, 1).gameObject().SetActive(false);
    batcher.Build(engine.ui, nullptr);
    ASSERT_EQ(batcher.quadCount(), 1);
    // The image's alpha and its group's multiply to 0.25, and 0.25 × 255 = 63.75 rounds to 64.
    EXPECT_EQ(batcher.vertices()[0].color[3], 64);  // 0.5 × 0.5
}

TEST_F(UiBatcherTest, ImageQuadsCarryTheirPixelRectangleShapeAndFill) {
    Canvas& canvas = MakeCanvas();
    // Must differ from the screen size, or positions left in canvas units would pass too. The 20 ×
    // 10 image becomes 40 × 20 pixels around the centre (100, 50), hence corners at (80, 40) and
    // (120, 60).
    canvas.referenceResolution = {100, 50};  // two pixels per unit
    Image& image = MakeImage(canvas, 1, {20, 10});
    image.sprite = engine.ui.sprites.Find("rounded_rect");
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Radial360;
    image.fillOrigin = 2;
    image.SetFillAmount(0.25f);
    batcher.Build(engine.ui, nullptr);
    ASSERT_EQ(batcher.quadCount(), 1);
    const UiVertex& v = batcher.vertices()[0];
    EXPECT_EQ(v.position, Vector2(80, 40));  // bottom-left, centred on the screen
    EXPECT_EQ(batcher.vertices()[2].position, Vector2(120, 60));
    EXPECT_EQ(v.size, Vector2(40, 20));
    EXPECT_EQ(v.shape.x, static_cast<float>(SpriteShape::RoundedRect));
    EXPECT_EQ(v.shape.y, 48);  // the corner radius, in pixels
    // The second component is the fill origin and the last one the fill amount.
    EXPECT_EQ(v.fill, Vector4(3, 2, 1, 0.25f));
}

TEST_F(UiBatcherTest, LabelsBecomeOneQuadPerVisibleGlyphOnlyWithAFont) {
    Canvas& canvas = MakeCanvas();
    GameObject& go = scene->CreateGameObject("label", &canvas.transform());
    Text& text = go.AddComponent<Text>();
    text.rectTransform()->sizeDelta = {200, 40};
    // Four characters, three of them visible. The é takes two bytes in UTF-8 but must give a
    // single quad.
    text.text = "A b\u00e9";
    text.fontSize = 20;
    // Without an atlas the label is passed over and the build still succeeds.
    batcher.Build(engine.ui, nullptr);
    EXPECT_EQ(batcher.quadCount(), 0);

    TextAtlas atlas;
    std::string error;
    if (!atlas.Load(kFonts, error))
        GTEST_SKIP() << error;
    batcher.Build(engine.ui, &atlas);
    ASSERT_EQ(batcher.quadCount(), 3);  // the space draws nothing
    for (const UiVertex& v : batcher.vertices())
        EXPECT_EQ(v.shape.x, static_cast<float>(glsl::kUiText));
    // Centred: the glyphs sit around the middle of the screen, on one baseline.
    const float left = batcher.vertices()[0].position.x;
    // The third vertex of the last quad, the corner diagonally opposite its first one, so this is
    // the right edge of the text.
    const float right = batcher.vertices()[batcher.vertices().size() - 2].position.x;
    EXPECT_NEAR((left + right) / 2, 100, 4);
    EXPECT_GT(right - left, 20);
}

TEST_F(UiBatcherTest, LinesWiderThanTheirRectangleShrinkToFit) {
    TextAtlas atlas;
    std::string error;
    if (!atlas.Load(kFonts, error))
        GTEST_SKIP() << error;
    Canvas& canvas = MakeCanvas();
    GameObject& go = scene->CreateGameObject("label", &canvas.transform());
    Text& text = go.AddComponent<Text>();
    // Centred on a 200 pixel screen, the rectangle spans 70 to 130. With wrapping off the ten
    // letters stay on one line, so only a smaller size can make them fit.
    text.rectTransform()->sizeDelta = {60, 40};
    text.wrap = false;
    text.text = "WWWWWWWWWW";
    text.fontSize = 20;
    batcher.Build(engine.ui, &atlas);
    ASSERT_EQ(batcher.quadCount(), 10);
    float lo = 1e9f, hi = -1e9f;
    for (const UiVertex& v : batcher.vertices()) {
        lo = std::min(lo, v.position.x);
        hi = std::max(hi, v.position.x);
    }
    // The distance field's padding reaches a little beyond the letters themselves.
    EXPECT_GE(lo, 70 - 4);
    EXPECT_LE(hi, 130 + 4);
}

TEST_F(UiBatcherTest, ChangedLabelsAreLaidOutAgain) {
    TextAtlas atlas;
    std::string error;
    if (!atlas.Load(kFonts, error))
        GTEST_SKIP() << error;
    Canvas& canvas = MakeCanvas();
    GameObject& go = scene->CreateGameObject("label", &canvas.transform());
    Text& text = go.AddComponent<Text>();
    text.rectTransform()->sizeDelta = {200, 40};
    text.text = "12";
    batcher.Build(engine.ui, &atlas);
    ASSERT_EQ(batcher.quadCount(), 2);
    const float left = batcher.vertices()[0].position.x;

    // The same batcher builds again after the change, so a layout kept from the previous build
    // would show here. The count of 3 rather than 5 also shows that Build replaces the earlier
    // quads.
    text.text = "123";
    batcher.Build(engine.ui, &atlas);
    EXPECT_EQ(batcher.quadCount(), 3);
    EXPECT_LT(batcher.vertices()[0].position.x, left);  // still centred

    // Only the alignment changes this time, which must also cause a new layout. The rectangle is
    // as wide as the screen, so its left edge is at 0.
    text.alignment = TextAnchor::MiddleLeft;
    batcher.Build(engine.ui, &atlas);
    EXPECT_NEAR(batcher.vertices()[0].position.x, 0, 6);
}

TEST_F(UiBatcherTest, QuadsAreCutIntoRunsWhereTheirProgramShapeOrFillChanges) {
    Canvas& canvas = MakeCanvas();
    MakeImage(canvas, 1);
    MakeImage(canvas, 1);
    MakeImage(canvas, 1).sprite = engine.ui.sprites.Find("rounded_rect");
    // A plain rectangle that fills needs the shape program's fill test.
    Image& bar = MakeImage(canvas, 1);
    bar.type = Image::Type::Filled;
    bar.SetFillAmount(0.5f);
    MakeImage(canvas, 1);
    batcher.Build(engine.ui, nullptr);
    const auto& runs = batcher.runs();
    ASSERT_EQ(runs.size(), 4u);
    // Each quad adds six indices, so the two plain images make one run of 12. The last image is
    // plain as well but gets a run of its own, since joining the first would draw it before the
    // shapes between them.
    const UiRun expected[] = {
        {UiProgram::Plain, 0, false, 0, 12},
        {UiProgram::Shape, static_cast<int>(SpriteShape::RoundedRect), false, 12, 6},
        {UiProgram::Shape, glsl::kUiPlain, true, 18, 6},
        {UiProgram::Plain, 0, false, 24, 6}};
    int first = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].program, expected[i].program) << i;
        EXPECT_EQ(runs[i].shape, expected[i].shape) << i;
        EXPECT_EQ(runs[i].filled, expected[i].filled) << i;
        EXPECT_EQ(runs[i].firstIndex, expected[i].firstIndex) << i;
        EXPECT_EQ(runs[i].indexCount, expected[i].indexCount) << i;
        first += runs[i].indexCount;
    }
    // The runs together cover the whole index buffer, so no quad is left undrawn.
    EXPECT_EQ(static_cast<std::size_t>(first), batcher.indices().size());
}

TEST_F(UiBatcherTest, ImagesWhoseAlphaRoundsToNothingAreNotDrawn) {
    Canvas& canvas = MakeCanvas();
    MakeImage(canvas, 1, {200, 100}).color.a = 0.001f;  // a full-screen touch blocker
    // The limit lies in the rounded byte, not in the float: 0.001 × 255 = 0.255 rounds to 0 and is
    // dropped, while 0.01 × 255 = 2.55 rounds to 3 and is drawn.
    MakeImage(canvas, 1).color.a = 0.01f;
    batcher.Build(engine.ui, nullptr);
    ASSERT_EQ(batcher.quadCount(), 1);
    EXPECT_EQ(batcher.vertices()[0].color[3], 3);
}
