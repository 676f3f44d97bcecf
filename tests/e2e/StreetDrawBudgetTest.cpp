#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/OffscreenStreet.h"

namespace fs = std::filesystem;

// The game's street at the portrait window size, the mission car placed and the HUD up: the
// frame keeps to the draw-call budget that holds the frame time on software GL, raises no GL
// error and sets its labels in the font. JOYRIDE_SHOT=FILE.png keeps the frame for a look.
TEST_F(OffscreenStreet, TheStreetDrawsInAtMost150CallsWithoutGlErrors) {
    Boot(540, 960);
    if (IsSkipped() || HasFatalFailure())
        return;
    for (int i = 0; i < 30; ++i)
        Frame();
    if (const char* keep = std::getenv("JOYRIDE_SHOT")) {
        window->RequestScreenshot(keep);
        Frame();
    }

    const engine::RenderStats& stats = renderer->stats();
    EXPECT_GE(stats.cameras, 1);
    EXPECT_GT(stats.meshInstances, 50) << "the street is drawn";
    EXPECT_LE(stats.drawCalls, 150);
    EXPECT_EQ(stats.glError, static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(renderer->fontError(), "");
    std::printf("street: %d draw calls, %d batches, %d instances, %d culled, %d UI quads\n",
                stats.drawCalls, stats.meshBatches, stats.meshInstances, stats.culled,
                stats.uiQuads);
}
