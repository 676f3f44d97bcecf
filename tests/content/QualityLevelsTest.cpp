#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION  // the one reader of pictures in this program
#include <stb/stb_image.h>
#undef STB_IMAGE_IMPLEMENTATION

#include "common/OffscreenStreet.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "content/QualityLevels.h"

#include "engine/render/RenderWorld.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class QualityLevels : public OffscreenStreet {
protected:
    const fs::path dir = testutil::KeptTempDir("joyride-quality");
    void SetUp() override { Boot(kWidth, kHeight); }
};

}  // namespace

// The street at each level, kept as quality-N.png: what a level turns off shows in what the
// renderer drew (its size, samples asked for, particles) and in the picture.
TEST_F(QualityLevels, EachLevelDrawsTheStreetAsItsRowSays) {
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_FALSE(dir.empty());
    Frames(60);
    const std::vector<engine::QualityLevel> rows = content::QualityLevels();
    ASSERT_EQ(engine.render.quality.levels().size(), rows.size());
    std::vector<Pixels> shots;
    for (int level = 1; level <= 5; ++level) {
        engine.render.quality.SetQualityLevel(level);
        Frames(2);
        const fs::path png = dir / ("quality-" + std::to_string(level) + ".png");
        window->RequestScreenshot(png.string());
        Frame();
        ASSERT_EQ(window->screenshotError(), "") << level;
        const engine::RenderStats& s = renderer->stats();
        const engine::QualityLevel& row = rows[static_cast<std::size_t>(level)];
        EXPECT_EQ(s.renderWidth, static_cast<int>(kWidth * row.renderScale + 0.5f)) << level;
        EXPECT_EQ(s.renderHeight, static_cast<int>(kHeight * row.renderScale + 0.5f)) << level;
        EXPECT_LE(s.particles, row.maxParticles) << level;
        EXPECT_EQ(s.shadows > 0, row.shadows != engine::ShadowQuality::Disable) << level;
        shots.push_back(LoadPixels(png));
        EXPECT_GT(shots.back().DistinctCells(), 20) << level;
    }
    std::cout << "pictures of the quality levels in " << dir << "\n";
    // The lowest level's fewer lamps and coarser frame show in the picture.
    int differing = 0;
    for (int y = 0; y < kHeight; y += 8) {
        for (int x = 0; x < kWidth; x += 8) {
            if (ColorDistance(shots.front().Mean(x, y, 0), shots.back().Mean(x, y, 0)) > 0.1f)
                ++differing;
        }
    }
    EXPECT_GT(differing, 200);
}
