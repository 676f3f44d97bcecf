/*
 * Plays the group A missions with the autoplay player in an offscreen window and photographs each
 * hint and gauge it meets. A callback run after the player's frames notices a new hint, counts
 * down while its gesture gets going, then takes a picture and measures the live layout in that
 * same frame. Findings are stored with the picture, not asserted at once, so the run goes on to
 * its end. Only then are the image files opened, the stored problems reported and the list of
 * expected hint names checked off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "content/screens/OnboardingScreen.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/meta/MessagesView.h"
#include "game/meta/MissionBriefController.h"
#include "tools/autoplay/AutoplayRun.h"
#include "tools/autoplay/Autoplayer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Frames a hint is up before its picture: the ghost hand is into its gesture.
constexpr int kShotAfter = 40;

// Every hint of the missions of group A, played from a first run by the autoplay player, which
// looks at each hint a moment before touching; a picture of each is kept under a fresh
// /tmp/joyride-hints-XXXXXX/ folder and checked: on screen over its part, the caption large,
// readable and off the part.
TEST(OnboardingTour, EveryHintOverItsPuzzle) {
    // Locals are destroyed in reverse order, so the window goes before the engine it was built on,
    // and the engine before the content installed into it.
    content::GameContent data;
    engine::Engine engine{engine::Engine::Options{}};
    // Both flags are static and would otherwise keep whatever an earlier test in the same process
    // left in them.
    game::GameManager::showHome = true;
    game::MissionBriefController::showVIP = false;
    content::Install(engine, data, content::DefaultDataDir());
    engine::SdlPlatform::Options o = engine::SdlPlatform::Options::Offscreen(kWidth, kHeight);
    // A fixed step ties frame counts to game time whatever the machine's speed: 40 frames are
    // always two thirds of a second.
    o.fixedDelta = 1.0f / 60;
    std::unique_ptr<engine::SdlPlatform> window;
    try {
        window = std::make_unique<engine::SdlPlatform>(engine, o);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no GL context under SDL's offscreen driver: " << e.what();
    }
    window->SetRenderer(std::make_unique<engine::GlRenderer>(window->gl()));
    const fs::path dir = testutil::KeptTempDir("joyride-hints");

    struct Shot {
        std::string name;
        fs::path png;
        // Filled while the mission plays and reported after the run, next to the path of the
        // picture that shows them.
        std::vector<std::string> problems;
    };
    std::vector<Shot> shots;
    std::size_t seen = 0;
    int countdown = -1;
    std::string pending;

    tools::AutoplayRun::Options options;
    options.missions = static_cast<int>(data.groupA.carLevels.size());
    // 9000 frames, or 150 seconds of game time at the fixed step.
    options.frameLimit = 60 * 150;
    // Five frames longer than the wait for the picture, so the shot is due before the player's
    // linger ends.
    options.hintLinger = kShotAfter + 5;
    // Without a draw every frame, each screenshot below has to call Present itself, after
    // requesting the file.
    options.drawEveryFrame = false;
    // The gauges, once each, a moment after they first come up.
    std::map<std::string, int> gaugeShots;
    auto shootGauge = [&](const std::string& name, const engine::RectTransform* gauge) {
        // A gauge's count rises only on frames in which it is active. The first 20 return early,
        // the 21st takes the picture, and from then on the count of 21 stops any further one.
        if (!gauge || !gauge->gameObject().activeInHierarchy() || gaugeShots[name] > 20)
            return;
        if (++gaugeShots[name] <= 20)
            return;
        const fs::path png = dir / ("gauge-" + name + ".png");
        window->RequestScreenshot(png.string());
        window->Present(engine);
        shots.push_back({"gauge-" + name, png, {}});
    };
    options.afterFrame = [&](const tools::Autoplayer& player) {
        // Gauges come before the hint logic because that part returns early on most frames, which
        // would skip them.
        if (const auto* gauges = engine.scenes.FindObjectOfType<content::PuzzleGauges>()) {
            shootGauge("screw", gauges->screwGauge.get());
            shootGauge("search", gauges->searchGauge.get());
        }
        const auto& hints = player.hintsShown();
        // The player's list only gets shorter when it starts afresh, so a size below the last one
        // seen resets the mark and the new mission's first hint counts as new.
        if (hints.size() < seen)
            seen = 0;  // a new mission
        if (hints.size() > seen) {
            // Only the newest hint is pending. One that arrives during a countdown replaces the
            // earlier one and starts the wait again.
            pending = hints.back();
            seen = hints.size();
            countdown = kShotAfter;
        }
        // Negative means idle. The frame that sets 40 already takes it to 39, so the picture comes
        // 39 frames after the hint was noticed.
        if (countdown < 0 || --countdown > 0)
            return;
        countdown = -1;
        if (pending == "ChipReplacement")
            return;  // its pictures are the four steps
        // The running number, which counts gauge shots too, keeps file names apart when the same
        // hint comes up in several missions.
        Shot shot{pending, dir / (std::to_string(shots.size() + 1) + "-" + pending + ".png"), {}};
        window->RequestScreenshot(shot.png.string());
        window->Present(engine);
        // What shows of each gesture that is up now.
        std::vector<content::HintGesture*> gestures;
        for (int i = 0; i < engine.scenes.sceneCount(); ++i) {
            for (const auto& root : engine.scenes.GetSceneAt(i).rootObjects())
                root->GetComponentsInChildren(gestures);
        }
        const auto* praise = engine.scenes.FindObjectOfType<game::MessagesView>();
        int up = 0;
        for (const content::HintGesture* g : gestures) {
            if (!g->gameObject().activeInHierarchy())
                continue;
            // Counted before the checks, so a hint whose part can't be located is reported for
            // that and not also as "no hint up".
            ++up;
            // The position is optional, and every check further down needs it, so the rest is
            // skipped without one.
            if (!g->targetOnScreen) {
                shot.problems.push_back("its part is not on screen");
                continue;
            }
            const engine::Vector2 at = *g->targetOnScreen;
            if (at.x < 0 || at.y < 0 || at.x > kWidth || at.y > kHeight)
                shot.problems.push_back("its part is off screen");
            if (g->caption->RectangleContainsScreenPoint(at))
                shot.problems.push_back("the caption covers its part");
            if (g->captionText->fontSize < 28)
                shot.problems.push_back("caption under 28 px");
            if (Contrast(g->captionText->color, g->captionPanel->color) < 4.5f)
                shot.problems.push_back("caption contrast under 4.5:1");
            if (!g->hand || !g->hand->gameObject().activeInHierarchy())
                shot.problems.push_back("no ghost hand");
            if (praise) {
                for (const auto& spot : {praise->point, praise->point2}) {
                    // A null spot ends the loop before its children are read.
                    for (int i = 0; spot && i < spot->childCount(); ++i) {
                        const auto* pill =
                            spot->GetChild(i).gameObject().GetComponent<engine::RectTransform>();
                        if (!pill || !pill->gameObject().activeInHierarchy())
                            continue;
                        // Its corners' box against the glowing ring round the part.
                        const auto c = pill->GetWorldCorners();
                        // Taking the extremes of all the corners gives an upright box even if the
                        // pop-up is rotated.
                        engine::Vector2 lo = c[0], hi = c[0];
                        for (const engine::Vector2& p : c) {
                            lo = glm::min(lo, p);
                            hi = glm::max(hi, p);
                        }
                        // Scaled from a 1080-wide layout to this window: 95 * 540 / 1080 = 47.5
                        // pixels. For a part at x = 270 the guarded band runs from 222.5 to 317.5,
                        // and a pop-up must overlap it in both x and y to be reported; touching
                        // edges pass.
                        const float ring = 95.0f * kWidth / 1080;
                        if (lo.x < at.x + ring && hi.x > at.x - ring && lo.y < at.y + ring &&
                            hi.y > at.y - ring)
                            shot.problems.push_back("a praise pop-up covers its part");
                    }
                }
            }
        }
        if (up == 0)
            shot.problems.push_back("no hint up");
        // Two hints up at once keep their captions apart, and off each other's part.
        for (const content::HintGesture* a : gestures) {
            // Each pair is visited in both orders. Overlap is symmetric, so a < b reports it once,
            // while a caption covering the other's part has to be tested both ways.
            for (const content::HintGesture* b : gestures) {
                if (a == b || !a->gameObject().activeInHierarchy() ||
                    !b->gameObject().activeInHierarchy())
                    continue;
                const auto ca = a->caption->GetWorldCorners();
                const auto cb = b->caption->GetWorldCorners();
                if (a < b && ca[0].x < cb[2].x && cb[0].x < ca[2].x && ca[0].y < cb[2].y &&
                    cb[0].y < ca[2].y)
                    shot.problems.push_back("two captions overlap");
                if (b->targetOnScreen &&
                    a->caption->RectangleContainsScreenPoint(*b->targetOnScreen))
                    shot.problems.push_back("a caption covers another hint's part");
            }
        }
        shots.push_back(std::move(shot));
    };

    engine.scenes.LoadSceneImmediate(content::kStartupScene);
    std::ostringstream out, err;
    // A non-zero result ends the test here, before any picture is opened.
    ASSERT_EQ(tools::AutoplayRun(engine, *window, options).Run(out, err), 0) << err.str();
    game::GameEvents::Dispose();

    std::map<std::string, int> count;
    for (const Shot& s : shots) {
        ++count[s.name];
        EXPECT_EQ(window->screenshotError(), "") << s.name;
        const Pixels p = LoadPixels(s.png);
        EXPECT_EQ(p.width, kWidth) << s.name;
        // A file of the right width could still be one flat colour, so some variety across the
        // image is required too.
        EXPECT_GT(p.DistinctCells(), 10) << s.name << " is blank";
        for (const std::string& problem : s.problems)
            ADD_FAILURE() << s.png << ": " << problem;
    }
    // Names are counted over all missions, so one appearance is enough. A name that never came up
    // is created with a count of 0 by the lookup and fails.
    for (const char* name :
         {"StartMission", "SlimJimDoor", "BreakDoorWindow", "UnscrewLid", "WedgeLid",
          "HighlightTimeline", "ignitionJam", "cutCables", "cableDrag", "CircleHack", "blowtorch",
          "SliderHack", "PipePuzzle", "ChipStep1", "ChipStep2", "ChipStep3", "ChipStep4",
          "gauge-screw", "gauge-search"})
        EXPECT_GE(count[name], 1) << name << " never came up\n" << out.str();
    EXPECT_EQ(out.str().find("missing:"), std::string::npos) << out.str();
}

}  // namespace
