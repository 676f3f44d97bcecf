/*
 * Checks the list of quality levels and the render size that follows from it. The selected level
 * supplies the shadow mode and a render scale; a resolution, once set, stands in for the screen
 * size and is scaled in the same way. Each test works on its own QualitySettings, with no engine
 * behind it.
 */
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(QualitySettings, StartsAtTheTopOfSixNamedLevels) {
    QualitySettings q;
    const std::vector<std::string> names = {"Very Low", "Low",       "Medium",
                                            "High",     "Very High", "Ultra"};
    EXPECT_EQ(q.names(), names);
    EXPECT_EQ(q.qualityLevel(), 5);
    EXPECT_EQ(q.current().name, "Ultra");
}

TEST(QualitySettings, SetQualityLevelSelectsByIndexClampedIntoTheList) {
    struct Case {
        int requested, selected;
    };
    for (Case c : std::vector<Case>{{1, 1}, {4, 4}, {0, 0}, {5, 5}, {-1, 0}, {9, 5}}) {
        QualitySettings q;
        q.SetQualityLevel(c.requested);
        EXPECT_EQ(q.qualityLevel(), c.selected) << c.requested;
        EXPECT_EQ(q.current().name, q.names()[static_cast<std::size_t>(c.selected)]);
    }
}

TEST(QualitySettings, ShadowsFollowTheLevelAndAChangeStaysWithIt) {
    QualitySettings q;
    q.SetQualityLevel(1);
    EXPECT_EQ(q.shadows(), ShadowQuality::Disable);
    q.SetQualityLevel(5);
    // The change is stored in level 5 itself, so level 4 keeps its own mode.
    q.SetShadows(ShadowQuality::HardOnly);
    EXPECT_EQ(q.shadows(), ShadowQuality::HardOnly);
    q.SetQualityLevel(4);
    EXPECT_EQ(q.shadows(), ShadowQuality::All);
    q.SetQualityLevel(5);
    EXPECT_EQ(q.shadows(), ShadowQuality::HardOnly);
}

TEST(QualitySettings, AuthoredLevelsReplaceTheDefaults) {
    QualitySettings q;
    // Index 7 is clamped to 1, the last of the two new levels.
    q.SetLevels({{"Fast", ShadowQuality::Disable}, {"Fancy", ShadowQuality::All}}, 7);
    EXPECT_EQ(q.qualityLevel(), 1);
    EXPECT_EQ(q.current().name, "Fancy");
    // An empty list is refused, as no level could then be current.
    EXPECT_THROW(q.SetLevels({}, 0), std::invalid_argument);
}

TEST(QualitySettings, RenderSizeFollowsTheScreenUntilAResolutionIsSet) {
    QualitySettings q;
    const Resolution screen{1080, 1920};
    EXPECT_EQ(q.RenderSize(screen), screen);
    q.SetResolution(screen.width / 2, screen.height / 2, true);
    EXPECT_EQ(q.RenderSize(screen), (Resolution{540, 960}));
    EXPECT_TRUE(q.fullScreen());
    q.ResetResolution();
    EXPECT_EQ(q.RenderSize(screen), screen);
}

TEST(QualitySettings, RenderScaleShrinksTheResolutionOfItsLevelOnly) {
    QualitySettings q;
    QualityLevel coarse{"Coarse", ShadowQuality::Disable};
    coarse.renderScale = 0.75f;
    q.SetLevels({coarse, {"Fine", ShadowQuality::All}}, 0);
    EXPECT_EQ(q.RenderSize({540, 960}), (Resolution{405, 720}));
    q.SetResolution(270, 480, true);
    // 270 * 0.75 = 202.5 is rounded up to 203; cutting it off would give 202.
    EXPECT_EQ(q.RenderSize({540, 960}), (Resolution{203, 360}));
    q.SetQualityLevel(1);
    // The finer level leaves its scale at the default, so the set resolution comes through
    // unchanged.
    EXPECT_EQ(q.RenderSize({540, 960}), (Resolution{270, 480}));
    q.ResetResolution();
    q.SetQualityLevel(0);
    EXPECT_EQ(q.RenderSize({1, 1}), (Resolution{1, 1}));  // never below a pixel
}
