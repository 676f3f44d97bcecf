#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <tuple>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/gl/ScreenshotWriter.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Black and white stripes filling an offscreen window, drawn as unlit bars in front of a camera
// that clears to black; a full-window canvas on top.
struct GlBackdropBlurTest : ::testing::Test {
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 160;

    Engine engine{Engine::Options{}};
    std::unique_ptr<SdlPlatform> window;
    std::unique_ptr<GlRenderer> renderer;
    Scene* scene = nullptr;
    Canvas* canvas = nullptr;
    ScreenshotWriter::Image frame;

    void SetUp() override {
        try {
            window = std::make_unique<SdlPlatform>(
                engine, SdlPlatform::Options::Offscreen(kWidth, kHeight));
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL context under SDL's offscreen driver: " << e.what();
        }
        renderer = std::make_unique<GlRenderer>(window->gl());
        scene = &testutil::LoadEmptyScene(engine);
        auto& camera = scene->CreateGameObject("Camera").AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = {0, 0, 0, 1};
        engine.render.quality.SetLevels({QualityLevel{"Test", ShadowQuality::Disable, 0, 0, 1}}, 0);
        canvas = &scene->CreateGameObject("canvas").AddComponent<Canvas>();
        canvas->referenceResolution = {kWidth, kHeight};
    }

    void TearDown() override { renderer.reset(); }

    // White stripes `stripe` pixels wide with black gaps as wide: bars standing up (vertical
    // stripes) or lying across the view.
    void DrawStripes(bool vertical, int stripe = 4) {
        constexpr float kDepth = 4;
        const float unitsPerPixel = 2 * kDepth * std::tan(glm::radians(30.0f)) / kHeight;
        const int count = (vertical ? kWidth : kHeight) / (2 * stripe);
        const float extent = static_cast<float>(vertical ? kWidth : kHeight);
        for (int i = 0; i < count; ++i) {
            // Each white stripe starts on a pixel edge, 2 × stripe × i from the window's edge.
            const float centre =
                2.0f * static_cast<float>(stripe * i) + 0.5f * stripe - 0.5f * extent;
            GameObject& bar = scene->CreateGameObject("bar");
            const float along = 2 * extent * unitsPerPixel;
            const float across = static_cast<float>(stripe) * unitsPerPixel;
            bar.transform().SetPosition(vertical ? Vector3(centre * unitsPerPixel, 0, kDepth)
                                                 : Vector3(0, centre * unitsPerPixel, kDepth));
            bar.transform().SetLocalScale(vertical ? Vector3(across, along, 0.01f)
                                                   : Vector3(along, across, 0.01f));
            bar.AddComponent<MeshFilter>().mesh = engine.render.meshes.Get("Cube");
            Material& m = bar.AddComponent<MeshRenderer>().material();
            m.shading = Shading::Unlit;
            m.color = {1, 1, 1, 1};
        }
    }

    // A blur-behind image over the columns [x0, x1) of the window.
    Image& Blur(float size, int x0 = 0, int x1 = kWidth, Color tint = {1, 1, 1, 1}) {
        GameObject& go = scene->CreateGameObject("blur");
        go.transform().SetParent(&canvas->transform());
        Image& image = go.AddComponent<Image>();
        RectTransform& rt = *image.rectTransform();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.sizeDelta = {static_cast<float>(x1 - x0), kHeight};
        rt.SetAnchoredPosition({static_cast<float>(x0), 0});
        image.color = tint;
        image.material = std::make_shared<Material>("blur");
        image.material->uiShader = UiShader::BlurBehind;
        image.material->SetFloat("_Size", size);
        return image;
    }

    void Draw() {
        engine.Step(1.0f / 60);
        const GlFunctions& gl = window->gl();
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.Viewport(0, 0, kWidth, kHeight);
        gl.ClearColor(0, 0, 0, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer->Render(engine, kWidth, kHeight);
        frame = ScreenshotWriter::ReadBack(gl, kWidth, kHeight);
        ASSERT_EQ(renderer->stats().glError, static_cast<GLenum>(GL_NO_ERROR));
    }

    // Channel c of the pixel at x from the left, y from the bottom.
    int At(int x, int y, int c = 1) const {
        const std::size_t row = static_cast<std::size_t>(kHeight - 1 - y);
        return frame
            .rgb[(row * kWidth + static_cast<std::size_t>(x)) * 3 + static_cast<std::size_t>(c)];
    }

    struct Range {
        int low = 255, high = 0;
        double mean = 0;
        int spread() const { return high - low; }
    };
    // Green channel over a box, kept a margin clear of the window's edges where clamping
    // repeats the border stripe.
    Range Measure(int x0, int x1, int y0, int y1) const {
        Range r;
        long sum = 0, n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const int v = At(x, y);
                r.low = std::min(r.low, v);
                r.high = std::max(r.high, v);
                sum += v;
                ++n;
            }
        }
        r.mean = static_cast<double>(sum) / static_cast<double>(n);
        return r;
    }
};

constexpr int kMargin = 24;

}  // namespace

// Stripe width and direction: fine stripes catch taps spaced too far apart (a beat pattern
// instead of a grey), wide ones a blur that is too narrow.
struct GlBackdropBlurStripes : GlBackdropBlurTest,
                               ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(GlBackdropBlurStripes, TheFrameBehindComesOutAsItsAverageGrey) {
    const auto [vertical, stripe] = GetParam();
    DrawStripes(vertical, stripe);
    Draw();
    const Range sharp = Measure(kMargin, kWidth - kMargin, kMargin, kHeight - kMargin);
    ASSERT_GT(sharp.spread(), 240) << "the stripes are not drawn";
    EXPECT_NEAR(sharp.mean, 127.5, 20);

    Blur(3);
    Draw();
    const Range blurred = Measure(kMargin, kWidth - kMargin, kMargin, kHeight - kMargin);
    EXPECT_LT(blurred.spread(), 24) << blurred.low << ".." << blurred.high;
    EXPECT_NEAR(blurred.mean, sharp.mean, 12);
}

INSTANTIATE_TEST_SUITE_P(Widths, GlBackdropBlurStripes,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1, 3, 4, 6)));

TEST_F(GlBackdropBlurTest, OnlyTheImageRectangleIsBlurredAndItsColourTintsIt) {
    DrawStripes(true);
    Blur(3, 0, kWidth / 2, {1, 0.5f, 0.25f, 1});
    Draw();
    const Range left = Measure(kMargin, kWidth / 2 - 8, kMargin, kHeight - kMargin);
    const Range right = Measure(kWidth / 2 + 8, kWidth - 8, kMargin, kHeight - kMargin);
    EXPECT_LT(left.spread(), 24);
    EXPECT_GT(right.spread(), 240);
    const int x = kWidth / 4, y = kHeight / 2;
    EXPECT_NEAR(At(x, y, 0), 2 * At(x, y, 1), 6);
    EXPECT_NEAR(At(x, y, 1), 2 * At(x, y, 2), 6);
}

TEST_F(GlBackdropBlurTest, SizeZeroLeavesTheFrameSharp) {
    DrawStripes(true);
    Draw();
    const auto sharp = frame.rgb;
    Image& blur = Blur(0);
    Draw();
    EXPECT_EQ(frame.rgb, sharp);
    // Blurred once, then back to 0: sharp again, nothing left over from the blurred frame.
    blur.material->SetFloat("_Size", 3);
    Draw();
    EXPECT_NE(frame.rgb, sharp);
    blur.material->SetFloat("_Size", 0);
    Draw();
    EXPECT_EQ(frame.rgb, sharp);
}

TEST_F(GlBackdropBlurTest, BlursAgainTheSameAfterLongUnblurredStretches) {
    DrawStripes(true);
    Image& blur = Blur(3);
    Draw();
    const auto blurred = frame.rgb;
    // Long enough unblurred for the frame copy to be let go, then blurred again.
    blur.material->SetFloat("_Size", 0);
    for (int i = 0; i < 200; ++i)
        Draw();
    blur.material->SetFloat("_Size", 3);
    Draw();
    EXPECT_EQ(frame.rgb, blurred);
}

TEST_F(GlBackdropBlurTest, AStrongerSizeSmoothsMore) {
    constexpr int kWide = 12;
    DrawStripes(true, kWide);
    Image& blur = Blur(1);
    // What is left of the stripes: white columns' mean less black columns' mean (a slope the
    // clamped window edges bring in cancels out).
    const auto stripesLeft = [&] {
        double white = 0, black = 0;
        for (int x = kMargin; x < kWidth - kMargin; ++x) {
            double column = 0;
            for (int y = kMargin; y < kHeight - kMargin; ++y)
                column += At(x, y);
            ((x / kWide) % 2 == 0 ? white : black) += column;
        }
        return (white - black) / ((kWidth - 2 * kMargin) / 2 * (kHeight - 2 * kMargin));
    };
    double previous = 256;
    for (const float size : {0.5f, 1.0f, 2.0f, 3.0f}) {
        blur.material->SetFloat("_Size", size);
        Draw();
        const double left = stripesLeft();
        EXPECT_LT(left, previous) << "size " << size;
        previous = left;
    }
    EXPECT_LT(previous, 8);
}

// A quality level without the blur keeps the stripes sharp under the panel but darker.
TEST_F(GlBackdropBlurTest, ALevelWithoutBlurDimsTheFrameInstead) {
    DrawStripes(true);
    Draw();
    const Range sharp = Measure(8, kWidth - 8, 8, kHeight - 8);
    QualityLevel level{"No blur", ShadowQuality::Disable, 0, 0, 1};
    level.backdropBlur = false;
    engine.render.quality.SetLevels({level}, 0);
    Blur(3);
    Draw();
    const Range dimmed = Measure(8, kWidth - 8, 8, kHeight - 8);
    EXPECT_EQ(dimmed.low, 0);
    EXPECT_NEAR(dimmed.high, sharp.high * (1 - UiBatcher::kDimInsteadOfBlur), 8);
}
