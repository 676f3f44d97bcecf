/*
 * Draws small scenes with the real renderer in an offscreen window and judges them by the pixels
 * read back and by the renderer's own counters. A test builds objects through the fixture's
 * helpers, calls Draw, which steps the engine, renders and reads the frame, and then looks at
 * single pixels. Pixels are found by projecting world points or by working out where a shape must
 * land in the 96x160 window. Lit surfaces are compared with loose bounds or with each other, while
 * unlit colours and overlays are checked almost exactly. Where no GL context can be made, the
 * tests are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/gl/ScreenshotWriter.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

using Rgb = std::array<int, 3>;

// Adding 0.5 before the cast rounds to the nearest step: 0.1 becomes 25.5 + 0.5, so 26. There is
// no clamping, so channels have to lie between 0 and 1.
Rgb ToRgb(Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
            static_cast<int>(c.b * 255 + 0.5f)};
}

// A small offscreen window with the renderer, an empty scene and a camera at the origin looking
// along +Z, clearing to a solid colour. Frames are drawn by the renderer alone and read back.
struct GlRendererTest : ::testing::Test {
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 160;
    // Differs from the black that Draw clears the window to, so a pixel of this colour shows that
    // the camera's own clear reached it.
    static constexpr Color kBackground{0.1f, 0.2f, 0.6f, 1};

    Engine engine{Engine::Options{}};
    // The window is built on the engine and the renderer on the window's GL functions. Keep this
    // order of members: they are destroyed from the last to the first.
    std::unique_ptr<SdlPlatform> window;
    std::unique_ptr<GlRenderer> renderer;
    Scene* scene = nullptr;
    Camera* camera = nullptr;
    ScreenshotWriter::Image frame;

    void SetUp() override {
        try {
            window = std::make_unique<SdlPlatform>(
                engine, SdlPlatform::Options::Offscreen(kWidth, kHeight));
        } catch (const std::exception& e) {
            // Skipping here leaves the renderer and scene null. The test body is then not run, but
            // TearDown still is, and resetting an empty pointer does nothing.
            GTEST_SKIP() << "no GL context under SDL's offscreen driver: " << e.what();
        }
        ASSERT_EQ(engine.input.screenWidth(), kWidth);
        renderer = std::make_unique<GlRenderer>(window->gl());
        scene = &testutil::LoadEmptyScene(engine);
        camera = &scene->CreateGameObject("Camera").AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kBackground;
        // The fourth value is the number of samples and the last one the allowance of point
        // lights; later tests replace the level to change them. Without multisampling, the pixels
        // along edges stay predictable.
        engine.render.quality.SetLevels({QualityLevel{"Test", ShadowQuality::All, 40, 0, 4}}, 0);
    }

    void TearDown() override {
        renderer.reset();  // its GL objects go before the context
    }

    // Returns the scene's object so that a caller can still turn it or change its material before
    // drawing.
    GameObject& Box(Vector3 position, Color color, Vector3 scale = {1, 1, 1},
                    const char* mesh = "Cube") {
        GameObject& go = scene->CreateGameObject("box");
        go.transform().SetPosition(position);
        go.transform().SetLocalScale(scale);
        go.AddComponent<MeshFilter>().mesh = engine.render.meshes.Get(mesh);
        go.AddComponent<MeshRenderer>().material().color = color;
        return go;
    }

    Light& Sun() {
        GameObject& go = scene->CreateGameObject("sun");
        // A light shines along its object's forward axis. These angles point it down, to the left
        // and away from the camera, so the faces a camera at the origin sees are lit.
        go.transform().SetEulerAngles({40, -30, 0});
        return go.AddComponent<Light>();
    }

    Canvas& Overlay() {
        Canvas& canvas = scene->CreateGameObject("canvas").AddComponent<Canvas>();
        canvas.referenceResolution = {kWidth, kHeight};  // one canvas unit per pixel
        return canvas;
    }

    // A w × h image whose bottom-left corner is at pixel (x, y).
    Image& Picture(Canvas& canvas, Vector2 at, Vector2 size, Color color) {
        GameObject& go = scene->CreateGameObject("image");
        go.transform().SetParent(&canvas.transform());
        Image& image = go.AddComponent<Image>();
        RectTransform& rt = *image.rectTransform();
        // With anchors and pivot all in the bottom-left corner, the anchored position is the
        // distance from the canvas's corner, which at one unit per pixel is a pixel coordinate.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(at);
        image.color = color;
        return image;
    }

    // Each call also advances the game by a sixtieth of a second, so particles age and trails grow
    // between draws. The error check comes last; when it fails it leaves only this helper, and the
    // test goes on with the frame just read.
    void Draw() {
        engine.Step(1.0f / 60);
        // As the window does: the frame starts cleared, the renderer draws, then it is read.
        const GlFunctions& gl = window->gl();
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.Viewport(0, 0, kWidth, kHeight);
        gl.ClearColor(0, 0, 0, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer->Render(engine, kWidth, kHeight);
        frame = ScreenshotWriter::ReadBack(gl, kWidth, kHeight);
        ASSERT_EQ(renderer->stats().glError, static_cast<GLenum>(GL_NO_ERROR));
    }

    // x from the left, y from the bottom, as screen pixels count.
    Rgb Pixel(int x, int y) const {
        // The image is stored from the top row down, so y is turned over: y = 2 is row 157, and
        // pixel (2, 2) starts at byte (157 * 96 + 2) * 3 = 45222. Nothing checks the range, so
        // callers must stay inside the window.
        const std::size_t row = static_cast<std::size_t>(kHeight - 1 - y);
        const std::uint8_t* p = frame.rgb.data() + (row * kWidth + static_cast<std::size_t>(x)) * 3;
        return {p[0], p[1], p[2]};
    }
    Rgb Centre() const { return Pixel(kWidth / 2, kHeight / 2); }
};

// The default tolerance of 2 leaves room for rounding to 8 bits. Wider ones are passed where
// blending rounds more than once.
void ExpectNear(const Rgb& actual, const Rgb& expected, int tolerance = 2) {
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], expected[k], tolerance) << "channel " << k;
}

}  // namespace

TEST_F(GlRendererTest, ShadedCubeInFrontOfTheClearColour) {
    Sun();
    Box({0, 0, 4}, {0.9f, 0.1f, 0.1f, 1});
    Draw();
    const Rgb cube = Centre();
    EXPECT_GT(cube[0], 60);
    // The material's green is a ninth of its red, so asking only for less than half leaves room
    // for the lighting while still catching a wrong colour.
    EXPECT_LT(cube[1] * 2, cube[0]);
    EXPECT_LT(cube[2] * 2, cube[0]);
    EXPECT_LT(cube[0], 250);  // shaded, not the flat colour
    ExpectNear(Pixel(2, kHeight - 3), ToRgb(kBackground));

    // A camera clearing to the sky shows the render settings' sky colour.
    camera->clearFlags = CameraClearFlags::Skybox;
    engine.render.settings.skyColor = {0.7f, 0.5f, 0.3f, 1};
    Draw();
    ExpectNear(Pixel(2, kHeight - 3), ToRgb(engine.render.settings.skyColor));
}

TEST_F(GlRendererTest, FacesTurnedToTheLightAreBrighterThanFacesTurnedAway) {
    GameObject& sun = scene->CreateGameObject("sun");
    sun.transform().SetEulerAngles({0, 90, 0});  // shining along +X: lights the cube's -X face
    sun.AddComponent<Light>();
    GameObject& box = Box({0, 0, 4}, {0.8f, 0.8f, 0.8f, 1});
    box.transform().SetEulerAngles({0, 45, 0});  // the -X face to the left, +Z face to the right
    Draw();
    // The cube's vertical edge is in the middle of the view, so eight pixels to either side land
    // on two different faces.
    const Rgb left = Pixel(kWidth / 2 - 8, kHeight / 2);
    const Rgb right = Pixel(kWidth / 2 + 8, kHeight / 2);
    EXPECT_GT(left[0], right[0] + 40);
}

TEST_F(GlRendererTest, CubesSharingAMeshDrawInOneInstancedCallWithTheirOwnColours) {
    Sun();
    constexpr int kColumns = 5, kRows = 8;
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
            const Color c =
                i < kColumns / 2 ? Color{0.9f, 0.1f, 0.1f, 1} : Color{0.1f, 0.9f, 0.1f, 1};
            // Columns run from -2.4 to 2.4 and rows from -4.2 to 4.2. Cubes 0.8 wide at a spacing
            // of 1.2 leave gaps, so neighbours do not touch.
            Box({(i - 2) * 1.2f, (j - 3.5f) * 1.2f, 12}, c, {0.8f, 0.8f, 0.8f});
        }
    }
    Draw();
    // All 40 cubes have to arrive as instances of one batch. The single draw call also shows that
    // a difference in colour alone does not split the batch.
    EXPECT_EQ(renderer->stats().meshInstances, kColumns * kRows);
    EXPECT_EQ(renderer->stats().meshBatches, 1);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    // The left-hand columns are red, the right-hand ones green: colours are per instance.
    const Rgb left = Pixel(kWidth / 2 - 23, kHeight / 2 + 6);
    const Rgb right = Pixel(kWidth / 2 + 23, kHeight / 2 + 6);
    EXPECT_GT(left[0], left[1] * 2);
    EXPECT_GT(right[1], right[0] * 2);
}

TEST_F(GlRendererTest, FogDarkensAFarObject) {
    Sun();
    // The box is 10 deep and centred at 40, so the face the camera sees is 35 away. That is the
    // distance given to FogVisibility below.
    Box({0, 0, 40}, {0.9f, 0.9f, 0.9f, 1}, {10, 10, 10});
    Draw();
    // Taken before fog is switched on. With black fog the result should be just this value times
    // the visibility.
    const Rgb clear = Centre();
    engine.render.settings.fog = true;
    engine.render.settings.fogColor = {0, 0, 0, 1};
    struct Case {
        FogMode mode;
        float density, start, end;
    };
    // Each mode gets only the numbers it uses, the rest being 0. At 35 units the usual formulas
    // leave (60 - 35) / 60 = 0.42 for linear, e^-1.4 = 0.25 for exponential and about 0.33 for
    // squared, all well below the 0.6 limit.
    for (const Case c : {Case{FogMode::Linear, 0, 0, 60}, Case{FogMode::Exponential, 0.04f, 0, 0},
                         Case{FogMode::ExponentialSquared, 0.03f, 0, 0}}) {
        engine.render.settings.fogMode = c.mode;
        engine.render.settings.fogDensity = c.density;
        engine.render.settings.fogStartDistance = c.start;
        engine.render.settings.fogEndDistance = c.end;
        Draw();
        const float expected = engine.render.settings.FogVisibility(35) * clear[1];
        EXPECT_NEAR(Centre()[1], expected, 6) << static_cast<int>(c.mode);
        EXPECT_LT(Centre()[1], clear[1] * 0.6f);
    }
}

TEST_F(GlRendererTest, TransparentObjectsBlendBackToFront) {
    // The near pane arrives first, so only sorting puts the far one underneath.
    for (const auto& [z, color] :
         {std::pair{3.0f, Color{1, 0, 0, 0.5f}}, std::pair{6.0f, Color{0, 0, 1, 0.5f}}}) {
        // Scaling each pane by its distance makes both cover a similar part of the view, so both
        // lie over the centre pixel.
        GameObject& pane = Box({0, 0, z}, color, {z, z, 0.1f});
        Material& m = pane.GetComponent<MeshRenderer>()->material();
        m.renderMode = RenderMode::Transparent;
        // Without lighting the blend can be worked out exactly. Drawn in the order of creation,
        // the panes would give red 64 and blue 128, the reverse of what is expected.
        m.shading = Shading::Unlit;
    }
    camera->backgroundColor = {0, 0, 0, 1};
    Draw();
    // Blue over black, then red over that: red at half, blue at a quarter.
    ExpectNear(Centre(), {128, 0, 64}, 3);
}

TEST_F(GlRendererTest, HalfResolutionDrawsSmallAndScalesUpUnderFullSizeOverlays) {
    Sun();
    Box({0, 0, 4}, {0.9f, 0.1f, 0.1f, 1});
    Canvas& canvas = Overlay();
    Picture(canvas, {1, 1}, {3, 3}, {0, 1, 0, 1});
    engine.render.quality.SetResolution(kWidth / 2, kHeight / 2, true);
    Draw();
    EXPECT_EQ(renderer->stats().renderWidth, kWidth / 2);
    EXPECT_EQ(renderer->stats().renderHeight, kHeight / 2);
    EXPECT_GT(Centre()[0], 60);
    // The far corner of the window must show the background too, which fails if the half-size
    // picture is not stretched over the whole window.
    ExpectNear(Pixel(kWidth - 3, kHeight - 3), ToRgb(kBackground));
    // Three pixels wide at the window's resolution, not six.
    ExpectNear(Pixel(2, 2), {0, 255, 0});
    // The square covers pixels 1 to 3. Drawn into the half-size frame and doubled, it would reach
    // from 2 to 7 and include this one.
    ExpectNear(Pixel(5, 2), ToRgb(kBackground));
}

// One way of filling or fading an image, with the corners expected to show. The flags stand for
// points near the bottom-left, bottom-right and top-left corners.
struct UiCase {
    const char* name;
    Image::Type type;
    Image::FillMethod method;
    float fill;
    float groupAlpha;
    bool left, right, top;  // which parts of the image show
};

class GlRendererUi : public GlRendererTest, public ::testing::WithParamInterface<UiCase> {};

TEST_P(GlRendererUi, ImagesShowTheirFilledShareFadedByTheirGroup) {
    const UiCase& c = GetParam();
    Canvas& canvas = Overlay();
    CanvasGroup& group = canvas.gameObject().AddComponent<CanvasGroup>();
    // The group sits on the canvas object, so its alpha has to reach the image through the parent.
    group.alpha = c.groupAlpha;
    Image& image = Picture(canvas, {4, 4}, {20, 20}, {0, 1, 0, 1});
    image.type = c.type;
    image.fillMethod = c.method;
    image.SetFillAmount(c.fill);
    camera->backgroundColor = {0, 0, 0, 1};
    Draw();
    // Half alpha over black gives 127.5, which rounds to 128.
    const int shown = static_cast<int>(255 * c.groupAlpha + 0.5f);
    // The image covers pixels 4 to 23 both ways, and a half fill ends at 14. Points at 7 and 21
    // are therefore clear of the outer edges and of the cut.
    EXPECT_NEAR(Pixel(7, 7)[1], c.left ? shown : 0, 2) << c.name;
    EXPECT_NEAR(Pixel(21, 7)[1], c.right ? shown : 0, 2) << c.name;
    EXPECT_NEAR(Pixel(7, 21)[1], c.top ? shown : 0, 2) << c.name;
    EXPECT_EQ(Pixel(30, 30), (Rgb{0, 0, 0})) << c.name;
}

// The whole image has a fill of 0.3 to show that a Simple image ignores it. A radial quarter keeps
// only the bottom-left corner, so the sweep starts at the bottom and goes towards the left.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlRendererUi,
    ::testing::Values(UiCase{"whole", Image::Type::Simple, Image::FillMethod::Horizontal, 0.3f, 1,
                             true, true, true},
                      UiCase{"left half", Image::Type::Filled, Image::FillMethod::Horizontal, 0.5f,
                             1, true, false, true},
                      UiCase{"bottom half", Image::Type::Filled, Image::FillMethod::Vertical, 0.5f,
                             1, true, true, false},
                      UiCase{"radial quarter", Image::Type::Filled, Image::FillMethod::Radial360,
                             0.25f, 1, true, false, false},
                      UiCase{"half faded", Image::Type::Simple, Image::FillMethod::Horizontal, 1,
                             0.5f, true, true, true},
                      UiCase{"faded out", Image::Type::Simple, Image::FillMethod::Horizontal, 1, 0,
                             false, false, false}),
    [](const ::testing::TestParamInfo<UiCase>& param) {
        // Test names may hold only letters, digits and underscores, so "left half" becomes
        // "left_half".
        std::string name = param.param.name;
        for (char& ch : name)
            ch = ch == ' ' ? '_' : ch;
        return name;
    });

TEST_F(GlRendererTest, SpriteShapesAreCutByTheirSignedDistance) {
    Canvas& canvas = Overlay();
    // The disc has a radius of 20 around (30, 30). Pixel (12, 12) is inside the rectangle but
    // about 25 from the centre, so only the shape can leave it black.
    Image& disc = Picture(canvas, {10, 10}, {40, 40}, {1, 1, 1, 1});
    disc.sprite = engine.ui.sprites.Find("circle");
    // Sits above the disc without overlap, with its centre at (30, 80) and its outer edge touching
    // y = 60, so y = 61 falls just within the band.
    Image& ring = Picture(canvas, {10, 60}, {40, 40}, {1, 1, 1, 1});
    ring.sprite = engine.ui.sprites.Find("ring");
    camera->backgroundColor = {0, 0, 0, 1};
    Draw();
    EXPECT_EQ(Pixel(30, 30), (Rgb{255, 255, 255}));  // the disc's centre
    EXPECT_EQ(Pixel(12, 12), (Rgb{0, 0, 0}));        // its rectangle's corner
    EXPECT_EQ(Pixel(30, 80), (Rgb{0, 0, 0}));        // the ring's hole
    EXPECT_EQ(Pixel(30, 61), (Rgb{255, 255, 255}));  // the ring itself
    EXPECT_EQ(renderer->stats().uiQuads, 2);
    EXPECT_EQ(renderer->stats().drawCalls, 1);  // icon shapes share a program and a call
}

TEST_F(GlRendererTest, VignetteIsClearInTheMiddleAndDeepensSmoothlyToTheCorners) {
    Canvas& canvas = Overlay();
    Image& vignette = Picture(canvas, {0, 0}, {kWidth, kHeight}, {1, 0, 0, 1});
    vignette.sprite = engine.ui.sprites.Find("vignette");
    camera->backgroundColor = {0, 0, 0, 1};
    Draw();
    EXPECT_EQ(Centre(), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2 + 20)[0], 0);  // inside the clear middle
    EXPECT_GT(Pixel(kWidth / 2, 0)[0], 40);                // the edges are tinted
    EXPECT_GT(Pixel(0, kHeight / 2)[0], 40);
    EXPECT_GT(Pixel(0, 0)[0], 240);  // full at the corners
    EXPECT_EQ(Pixel(0, 0)[1], 0);
    // Rising from the middle out without a visible step: a hard ring edge would jump by a large
    // part of the range between two pixels.
    int steepest = 0;
    // Compares each pixel with its right neighbour over the whole frame, and the next loop does
    // the same upwards, so a step in either direction is found.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x + 1 < kWidth; ++x)
            steepest = std::max(steepest, std::abs(Pixel(x + 1, y)[0] - Pixel(x, y)[0]));
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y + 1 < kHeight; ++y)
            steepest = std::max(steepest, std::abs(Pixel(x, y + 1)[0] - Pixel(x, y)[0]));
    EXPECT_LE(steepest, 16);  // the smooth ramp at this size climbs about 10 a pixel
    // Along the middle row the tint may stay level or rise towards the right edge, but never fall.
    for (int x = kWidth / 2; x + 1 < kWidth; ++x)
        EXPECT_LE(Pixel(x, kHeight / 2)[0], Pixel(x + 1, kHeight / 2)[0]) << "at " << x;
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(GlRendererTest, TextIsDrawnFromTheFontAtlas) {
    Canvas& canvas = Overlay();
    GameObject& go = scene->CreateGameObject("label");
    go.transform().SetParent(&canvas.transform());
    Text& text = go.AddComponent<Text>();
    text.rectTransform()->StretchToParent();
    text.text = "II";
    text.fontSize = 60;
    text.color = {1, 1, 0, 1};
    camera->backgroundColor = {0, 0, 0, 1};
    Draw();
    // Checked before the pixels because without a font the row would be empty, and the count below
    // would hide the real cause.
    ASSERT_EQ(renderer->fontError(), "");
    // Yellow has full red, so the red channel is enough to find the letters. The threshold of 200
    // leaves out the faint pixels at their edges.
    int lit = 0;
    for (int x = 0; x < kWidth; ++x)
        lit += Pixel(x, kHeight / 2)[0] > 200 ? 1 : 0;
    // The two letters' strokes cross the middle row, about a tenth of the font size each.
    EXPECT_GE(lit, 8);
    EXPECT_LE(lit, 30);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight - 4), (Rgb{0, 0, 0}));
}

TEST_F(GlRendererTest, ContactShadowDarkensTheGroundUnderItsObject) {
    Sun();
    // From a height of 4, looking down at 45 degrees, the view's centre meets the ground 4 units
    // ahead, exactly where the car is placed.
    camera->transform().SetPosition({0, 4, 0});
    camera->transform().SetEulerAngles({45, 0, 0});
    Box({0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}, {1, 1, 1}, "Plane").transform().SetPosition({0, 0, 4});
    GameObject& car = scene->CreateGameObject("car");
    car.transform().SetPosition({0, 0, 4});
    // The car has no mesh, so any darkening at the centre comes from the contact shadow alone.
    car.AddComponent<ContactShadow>().size = {2, 2};
    Draw();
    const Rgb under = Centre();
    const Rgb beside = Pixel(4, kHeight / 2);
    EXPECT_LT(under[0], beside[0] * 0.75f);
    EXPECT_EQ(renderer->stats().shadows, 1);

    engine.render.quality.SetShadows(ShadowQuality::Disable);
    Draw();
    EXPECT_EQ(renderer->stats().shadows, 0);
    // With shadows off, the centre must return to the brightness of the ground beside it, which
    // the shadow did not reach.
    EXPECT_NEAR(Centre()[0], beside[0], 3);
}

TEST_F(GlRendererTest, ParticlesAndTrailsShowInTheirColours) {
    camera->backgroundColor = {0, 0, 0, 1};
    GameObject& sparks = scene->CreateGameObject("sparks");
    sparks.transform().SetPosition({0, 1, 6});
    ParticleSystem& ps = sparks.AddComponent<ParticleSystem>();
    // Only the three particles emitted below should exist. With no speed and no radius they stay
    // at the emitter, and equal start and end values keep their size and colour the same as they
    // age.
    ps.playOnAwake = false;
    ps.startSpeed = 0;
    ps.startSize = ps.endSize = 1.5f;
    ps.shapeRadius = 0;
    ps.startColor = ps.endColor = {1, 0.5f, 0, 1};
    ps.Emit(3);

    GameObject& skid = scene->CreateGameObject("skid");
    skid.transform().SetPosition({-2, -1.5f, 6});
    TrailRenderer& trail = skid.AddComponent<TrailRenderer>();
    trail.startWidth = trail.endWidth = 0.6f;
    trail.startColor = trail.endColor = {0, 1, 1, 1};
    // The trail grows from movement between frames, so each of the nine positions is drawn. The
    // path runs from x = -2 to x = 2 in steps of 0.5.
    for (int i = 0; i <= 8; ++i) {
        skid.transform().SetPosition({-2 + 0.5f * static_cast<float>(i), -1.5f, 6});
        Draw();
    }
    EXPECT_GT(renderer->stats().particles, 0);
    EXPECT_GT(renderer->stats().trailVertices, 4);
    // The projected point counts pixels from the bottom-left, as Pixel does, so it can be passed
    // on without turning it over.
    const Vector3 spark = camera->WorldToScreenPoint(sparks.transform().position());
    const Rgb s = Pixel(static_cast<int>(spark.x), static_cast<int>(spark.y));
    EXPECT_GT(s[0], 200);
    EXPECT_LT(s[2], 40);
    // The middle of the path, half a second trail point away from neither end: the object itself
    // has moved on to x = 2, so only the ribbon can colour this spot.
    const Vector3 ribbon = camera->WorldToScreenPoint({0, -1.5f, 6});
    const Rgb r = Pixel(static_cast<int>(ribbon.x), static_cast<int>(ribbon.y));
    EXPECT_GT(r[1], 200);
    EXPECT_GT(r[2], 200);
    EXPECT_LT(r[0], 40);
}

TEST_F(GlRendererTest, PointLightsLightWhatTheyReachWhenTheLevelAllowsThem) {
    camera->transform().SetPosition({0, 6, 0});
    camera->transform().SetEulerAngles({90, 0, 0});  // looking straight down at the ground
    Box({0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}, {2, 1, 2}, "Plane");
    // There is no sun here, so this faint ambient light is all that the ground gets outside the
    // lamp's reach.
    engine.render.settings.ambientLight = {0.1f, 0.1f, 0.1f, 1};
    GameObject& lamp = scene->CreateGameObject("lamp");
    lamp.transform().SetPosition({-1.2f, 1, 0});
    Light& light = lamp.AddComponent<Light>();
    light.type = LightType::Point;
    // The ground under the lamp is 1 unit away and in range. The point at x = 1.5 is 2.7 across
    // and 1 down, about 2.9 away, and so gets nothing.
    light.range = 2;
    Draw();
    const Vector3 under = camera->WorldToScreenPoint({-1.2f, 0, 0});
    const Vector3 away = camera->WorldToScreenPoint({1.5f, 0, 0});  // out of its reach
    const Rgb lit = Pixel(static_cast<int>(under.x), static_cast<int>(under.y));
    const Rgb dark = Pixel(static_cast<int>(away.x), static_cast<int>(away.y));
    EXPECT_GT(lit[0], dark[0] + 80);

    // With an allowance of 0 the lamp is ignored, and the spot beneath it must fall to the
    // brightness of the unlit one. The camera has not moved, so the projected points still hold.
    engine.render.quality.SetLevels({QualityLevel{"No lights", ShadowQuality::All, 40, 0, 0}}, 0);
    Draw();
    EXPECT_NEAR(Pixel(static_cast<int>(under.x), static_cast<int>(under.y))[0], dark[0], 3);
}

TEST_F(GlRendererTest, MultisampledFramesResolveIntoTheWindow) {
    Sun();
    Box({0, 0, 4}, {0.9f, 0.1f, 0.1f, 1});
    engine.render.quality.SetLevels({QualityLevel{"AA", ShadowQuality::All, 40, 4, 0}}, 0);
    Draw();
    // Software GL draws without the samples unless asked to.
    EXPECT_EQ(renderer->stats().samples, renderer->software() ? 0 : 4);

    GlRenderer::Options options;
    options.multisampleInSoftware = true;
    // The new renderer is built before the old one is destroyed, so for a moment both hold objects
    // in the same context.
    renderer = std::make_unique<GlRenderer>(window->gl(), options);
    Draw();
    EXPECT_EQ(renderer->stats().samples, 4);
    EXPECT_GT(Centre()[0], 60);
    ExpectNear(Pixel(2, kHeight - 3), ToRgb(kBackground));
}

TEST_F(GlRendererTest, CamerasDrawInDepthOrder) {
    Sun();
    Box({0, 0, 4}, {0.9f, 0.1f, 0.1f, 1});
    // A second camera clearing to green: drawn first it is painted over by the main one's
    // clear; drawn last it covers everything.
    Camera& other = scene->CreateGameObject("other").AddComponent<Camera>();
    other.clearFlags = CameraClearFlags::SolidColor;
    other.backgroundColor = {0, 1, 0, 1};
    // Draws no objects at all, so the only thing this camera can add to the frame is its clear.
    other.cullingMask = 0;
    other.depth = -1;
    Draw();
    EXPECT_GT(Centre()[0], 60);
    ExpectNear(Pixel(2, kHeight - 3), ToRgb(kBackground));
    other.depth = 1;
    Draw();
    ExpectNear(Centre(), {0, 255, 0});
    // Clearing depth only, it keeps what the cameras before it drew.
    other.clearFlags = CameraClearFlags::Depth;
    Draw();
    // The red cube is visible again although this camera still draws last, because its colour
    // clear is gone.
    EXPECT_GT(Centre()[0], 60);
    EXPECT_EQ(renderer->stats().cameras, 2);
}

TEST(GlRendererDesktop, DrawsTheSameOnTheDesktopCoreFallback) {
    // Builds its own engine and window instead of using the fixture, because the kind of GL
    // context has to be chosen before the window is made.
    Engine engine{Engine::Options{}};
    SdlPlatform::Options o = SdlPlatform::Options::Offscreen(48, 80);
    o.desktopGl = true;
    std::unique_ptr<SdlPlatform> window;
    try {
        window = std::make_unique<SdlPlatform>(engine, o);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no desktop GL context: " << e.what();
    }
    auto renderer = std::make_unique<GlRenderer>(window->gl());
    Scene& scene = testutil::LoadEmptyScene(engine);
    scene.CreateGameObject("camera").AddComponent<Camera>().clearFlags =
        CameraClearFlags::SolidColor;
    GameObject& box = scene.CreateGameObject("box");
    box.transform().SetPosition({0, 0, 4});
    box.AddComponent<MeshFilter>().mesh = engine.render.meshes.Get("Cube");
    MeshRenderer& r = box.AddComponent<MeshRenderer>();
    r.material().color = {1, 0, 0, 1};
    r.material().shading = Shading::Unlit;
    Canvas& canvas = scene.CreateGameObject("canvas").AddComponent<Canvas>();
    Text& label = scene.CreateGameObject("label", &canvas.transform()).AddComponent<Text>();
    label.text = "OK";
    RectTransform& rt = *label.rectTransform();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0};  // along the bottom, off the cube
    engine.Step(1.0f / 60);
    renderer->Render(engine, 48, 80);
    EXPECT_EQ(renderer->stats().glError, static_cast<GLenum>(GL_NO_ERROR));
    const ScreenshotWriter::Image frame = ScreenshotWriter::ReadBack(window->gl(), 48, 80);
    // Row 40 of 80, column 24 of 48. This close to the middle it makes no difference to the cube
    // that rows are stored from the top, so y is not turned over.
    const std::uint8_t* centre = frame.rgb.data() + (40 * 48 + 24) * 3;
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    renderer.reset();
}

// A level's particle budget thins every cloud alike, its render scale shrinks the world's frame
// (not the overlays') and without its blur a blurring panel dims the frame instead.
TEST_F(GlRendererTest, QualityLevelKnobsShowInWhatIsDrawn) {
    camera->backgroundColor = {0, 0, 0, 1};
    for (float x : {-1.0f, 1.0f}) {
        GameObject& cloud = scene->CreateGameObject("cloud");
        cloud.transform().SetPosition({x, 0, 6});
        ParticleSystem& ps = cloud.AddComponent<ParticleSystem>();
        // Each cloud holds exactly the 40 particles emitted by hand, which makes the total of 80
        // below certain.
        ps.playOnAwake = false;
        ps.startSpeed = 0;
        ps.shapeRadius = 0.2f;
        ps.Emit(40);
    }
    QualityLevel level{"Test", ShadowQuality::All, 40, 0, 4};
    engine.render.quality.SetLevels({level}, 0);
    Draw();
    EXPECT_EQ(renderer->stats().particles, 80);
    EXPECT_EQ(renderer->stats().renderWidth, kWidth);

    level.maxParticles = 20;
    level.renderScale = 0.5f;
    // The quality settings get a copy of the level, so a change to the local one counts only after
    // SetLevels is called again.
    engine.render.quality.SetLevels({level}, 0);
    Draw();
    EXPECT_EQ(renderer->stats().particles, 20);
    EXPECT_EQ(renderer->stats().renderWidth, kWidth / 2);
    EXPECT_EQ(renderer->stats().renderHeight, kHeight / 2);
    // A budget of 0 means no particles, not an unlimited number.
    level.maxParticles = 0;
    engine.render.quality.SetLevels({level}, 0);
    Draw();
    EXPECT_EQ(renderer->stats().particles, 0);
}
