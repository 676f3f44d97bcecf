#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/OffscreenStreet.h"
#include "content/QualityLevels.h"
#include "engine/render/RenderWorld.h"

// A software rasterizer compiles each program the first time it draws with it, a long frame.
// The renderer makes them behind the splash, one a frame, from the game's own list of looks:
// once the game scene's cameras draw, no frame compiles one.

namespace {

struct Shape {
    const char* name;
    int level;
    int width, height;
};

class ProgramsAhead : public OffscreenStreet, public testing::WithParamInterface<Shape> {};

}  // namespace

TEST_P(ProgramsAhead, NoFrameCompilesMoreThanOneAndNoneOnceACameraDraws) {
    const Shape& shape = GetParam();
    content::Install(engine, data, content::DefaultDataDir());
    engine.render.quality.SetQualityLevel(shape.level);
    OpenWindow(shape.width, shape.height);
    if (IsSkipped())
        return;
    game::GameManager::showHome = true;
    engine.scenes.LoadSceneImmediate(content::kStartupScene);

    int firstCameraFrame = -1;
    for (int frame = 0; frame < 900; ++frame) {
        Frame();
        const engine::RenderStats& stats = renderer->stats();
        EXPECT_LE(stats.programsMade, 1) << "frame " << frame;
        if (stats.cameras > 0 && firstCameraFrame < 0)
            firstCameraFrame = frame;
        if (firstCameraFrame >= 0) {
            EXPECT_EQ(stats.programsMade, 0)
                << "frame " << frame << ", camera frame " << frame - firstCameraFrame;
        }
        gm = engine.scenes.FindObjectOfType<game::GameManager>();
        // Two seconds of the game scene drawn.
        if (gm && gm->lvlRefs && firstCameraFrame >= 0 && frame - firstCameraFrame > 120)
            break;
    }
    ASSERT_GE(firstCameraFrame, 0) << "no camera drew";
    EXPECT_GT(firstCameraFrame, 20) << "the splash left no time to make anything ahead";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ProgramsAhead,
                         testing::Values(Shape{"Desktop", content::kDesktopQualityLevel, 540, 960},
                                         // A low level draws no blur, and at a smaller size
                                         // offscreen; so does a landscape window's play area.
                                         Shape{"LowLandscape", 1, 1280, 720}),
                         [](const testing::TestParamInfo<Shape>& shape) {
                             return std::string(shape.param.name);
                         });
