/*
 * Walks one first start through its consent, rating and video screens in an offscreen window and
 * keeps a picture of each step. The fixture installs the content, attaches local services whose
 * analytics are dropped, and advances engine and window together, frame by frame. Shot saves the
 * current state, reads the PNG back and requires it to be varied. The test is one long sequence in
 * which a click brings up what the next step looks at, so its steps cannot be reordered.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "content/services/LocalServices.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/services/GDPR.h"
#include "game/services/RatingPrompt.h"
#include "game/services/SDKInitializer.h"
#include "game/services/SponsorBreak.h"

namespace fs = std::filesystem;

namespace {

struct Quiet : game::AnalyticsService {
    void Send(const std::string&, const game::AnalyticsParams&) override {}
};

// The start-up scene of a first start with the local services, drawn offscreen: the splash,
// each consent panel, the overlay over the game, the rating dialog and a sponsor break. The
// pictures are kept under the temporary folder for a look.
class ServicesScreens : public ::testing::Test {
protected:
    const fs::path shots = testutil::KeptTempDir("joyride-services");
    const testutil::TempDir data{"joyride-services-data"};
    content::GameContent content;
    engine::Engine engine{engine::Engine::Options{}};
    Quiet quiet;
    // Built from engine, data and quiet, so it is declared after them and destroyed before them.
    std::unique_ptr<content::LocalServices> services;
    std::unique_ptr<engine::SdlPlatform> window;

    void SetUp() override {
        content::Install(engine, content, content::DefaultDataDir());
        services = std::make_unique<content::LocalServices>(engine, content::DefaultDataDir(), data,
                                                            quiet);
        engine::SdlPlatform::Options o = engine::SdlPlatform::Options::Offscreen(540, 960);
        // Game time follows the frame count and not the clock, so 60 frames are one second in the
        // waits below.
        o.fixedDelta = 1.0f / 60;
        try {
            window = std::make_unique<engine::SdlPlatform>(engine, o);
        } catch (const std::exception& e) {
            // GTEST_SKIP returns from SetUp, so the test body does not run, but TearDown still
            // does, with no window and the services never attached.
            GTEST_SKIP() << "no GL context under SDL's offscreen driver: " << e.what();
        }
        window->SetRenderer(std::make_unique<engine::GlRenderer>(window->gl()));
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
        services->Attach();
    }
    void TearDown() override {
        services.reset();
        // GameEvents is static, so it has to be cleared here or its state would carry over into
        // the next test of the process.
        game::GameEvents::Dispose();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PumpEvents(engine);
            engine.Step(window->FrameDelta());
            window->Present(engine);
        }
    }
    Pixels Shot(const std::string& file) {
        const fs::path png = shots / file;
        // The Present that follows serves the request. No engine step comes between, so taking a
        // picture does not move the game on.
        window->RequestScreenshot(png.string());
        window->Present(engine);
        EXPECT_EQ(window->screenshotError(), "") << file;
        Pixels p = LoadPixels(png);
        // Something drawn over the whole frame: never one flat colour.
        EXPECT_GT(p.DistinctCells(), 6) << file;
        return p;
    }
};

}  // namespace

TEST_F(ServicesScreens, EveryPanelTheOverlayTheSplashTheRatingAndTheBreak) {
    Frames(1);
    const Pixels splash = Shot("splash.png");
    // The title's gold stands in the middle of the splash from the first frame.
    int gold = 0;
    // 70 samples across the row at y 400, from x 60 to 474; more than 10 of them must be gold.
    for (int x = 60; x < 480; x += 6)
        gold += IsGold(splash.Mean(x, 400, 1));
    EXPECT_GT(gold, 10);

    auto* dialog = engine.scenes.FindObjectOfType<game::GDPR>();
    ASSERT_NE(dialog, nullptr);
    Frames(2);
    ASSERT_TRUE(dialog->loadingImage->activeInHierarchy());
    Shot("consent-loading.png");
    Frames(40);
    ASSERT_TRUE(dialog->makeBetterPanel->activeInHierarchy());
    Shot("consent-1-make-better.png");
    dialog->manageDataSettingsButton->Click();
    Frames(2);
    Shot("consent-2-how-better.png");
    dialog->nextButton->Click();
    Frames(2);
    Shot("consent-3-data-settings.png");
    // With both refused, the accept click further down must lead to the final warning.
    dialog->analyticsConsentToggle->SetIsOn(false);
    dialog->advertisingConsentToggle->SetIsOn(false);
    Frames(2);
    Shot("consent-3-data-settings-off.png");
    dialog->acceptButton->Click();
    Frames(2);
    ASSERT_TRUE(dialog->finalWarningPanel->activeInHierarchy());
    Shot("consent-4-final-warning.png");
    dialog->understandButton->Click();
    // Finding a GameManager means the game scene is up. The limit of 600 frames, ten seconds,
    // keeps a load that never finishes from hanging the test.
    for (int i = 0; i < 600 && !engine.scenes.FindObjectOfType<game::GameManager>(); ++i)
        Frames(1);
    Frames(120);
    // The dialog was found in the start-up scene, so this also needs it to outlive the change to
    // the game scene.
    ASSERT_TRUE(dialog->warningPanel->gameObject().activeInHierarchy());
    Shot("consent-overlay.png");

    auto* rating = engine.scenes.FindObjectOfType<game::RatingPrompt>();
    rating->RequestPrompt();
    Frames(2);
    ASSERT_TRUE(rating->IsShowing());
    Shot("rating.png");
    // Put off before the video starts, so the dialog is not left over the pictures of the break.
    rating->laterButton->Click();

    // This start began with consent: its videos play.
    auto* video = engine.scenes.FindObjectOfType<game::SponsorBreak>();
    ASSERT_TRUE(game::SDKInitializer::Instance()->ShowRewardedAd());
    // Counted from the request, the checks fall at 60, 150 and 350 frames: 1 second, 2.5 seconds,
    // when the close button must be there, and about 5.8 seconds, when the break must have ended
    // without anyone closing it.
    Frames(60);
    Shot("break-1s.png");
    Frames(90);
    EXPECT_TRUE(video->closeButton->gameObject().activeInHierarchy());
    Shot("break-3s.png");
    Frames(200);
    EXPECT_FALSE(video->IsShowing());
}
