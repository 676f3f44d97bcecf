/*
 * Plays whole missions without a window and checks which hints appear, what is saved and which
 * screen a relaunch opens on. Launch builds an engine over a temporary data folder and loads the
 * startup scene, Play lets the autoplay run finish a number of missions and write a line for each
 * to a stream, and Quit saves and destroys the engine. Progress passes from one launch to the next
 * through the prefs in that folder, so Quit has to come before the next Launch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/FilePrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/flow/GameManager.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/MissionBriefView.h"
#include "game/meta/StartScreenView.h"
#include "tools/autoplay/AutoplayRun.h"
#include "tools/autoplay/Finger.h"

namespace fs = std::filesystem;
using game::BreakInStepType;
using game::IgnitionStepType;
using game::OpenLidStepType;
using game::PrefKeys::IntKey;

namespace {

// One game step, a sixtieth of a second, used both by the platform that autoplay runs on and by
// the steps made by hand, so frame counts mean the same time in both.
constexpr float kDt = 1.0f / 60;

// Launches of the game over one data folder of its own, each a fresh engine as a new process
// would have, played by the autoplay run.
class OnboardingRun : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the folder and the content, declared before the
    // engine, outlive it.
    const testutil::TempDir dir{"joyride-onboarding"};
    content::GameContent data;
    std::unique_ptr<engine::Engine> engine;
    engine::HeadlessPlatform platform{kDt};
    // Not cleared between launches: the text of every Play in a test adds up here.
    std::ostringstream out, err;

    // Also runs after a failed ASSERT has left the test early. Quit does nothing when the engine
    // is already gone.
    void TearDown() override { Quit(); }

    // A new process over the data folder: `missions` (when given) picks the missions to play
    // from the content just installed.
    void Launch(const std::function<std::vector<game::LevelCars>()>& missions = {}) {
        // Static values survive in the test's process, unlike in a real relaunch, so they are put
        // back by hand.
        game::GameManager::showHome = true;
        game::MissionBriefController::showVIP = false;
        engine = std::make_unique<engine::Engine>(engine::Engine::Options{});
        content::Install(*engine, data, content::DefaultDataDir());
        // The saved prefs are in place before the scene loads, so the game starts from what the
        // last launch left in the folder.
        engine->SetPrefs(std::make_unique<engine::FilePrefs>(dir, engine->log));
        engine->input.SetScreenSize(540, 960);
        if (missions) {
            // The callback runs after the install because it copies an installed mission and looks
            // up templates. Its whole list is built before the old one is replaced, and both
            // groups get it, so the same missions come up from either.
            data.groupA.carLevels = missions();
            data.groupB.carLevels = data.groupA.carLevels;
        }
        engine->scenes.LoadSceneImmediate(content::kStartupScene);
    }
    void Quit() {
        if (!engine)
            return;
        // Saving needs the living engine, so it comes first. The bus is static and would outlast
        // the engine, so it is disposed of before the engine goes.
        engine->prefs().Save();
        game::GameEvents::Dispose();
        engine.reset();
    }
    int Play(int missions) {
        tools::AutoplayRun::Options o;
        o.missions = missions;
        // 9000 frames, which is 150 seconds of game time, so that a run that gets stuck still
        // ends.
        o.frameLimit = 60 * 150;
        return tools::AutoplayRun(*engine, platform, o).Run(out, err);
    }
    int Pref(IntKey key) { return game::ReadPref(engine->prefs(), key); }

    game::LevelCars Mission(BreakInStepType breakIn, OpenLidStepType lid, IgnitionStepType ignition,
                            const char* box) const {
        // A copy, so the installed mission stays as it is. Fields not set below keep the values of
        // group A's first mission.
        game::LevelCars m = data.groupA.GetMission(0);
        m.wheelFixStep = game::WheelFixStep::None;
        m.breakInStep = breakIn;
        m.openLidStep = lid;
        m.IgnitionStep = ignition;
        m.puzzleBoxPrefab = engine->templates.Find(box);
        return m;
    }
    // The hints of each mission line, in order.
    std::vector<std::string> HintsPerMission() const {
        std::vector<std::string> hints;
        std::istringstream lines(out.str());
        std::string line;
        while (std::getline(lines, line)) {
            // Finding the word at position 0 means that the line starts with it.
            if (line.rfind("mission ", 0) != 0)
                continue;  // the run's summary
            const auto at = line.find(" hints=");
            // The marker " hints=" is 7 characters long, so a line ending in " hints=A,B" yields
            // "A,B". A line without the marker yields an empty string and still keeps its place in
            // the list.
            hints.push_back(at == std::string::npos ? "" : line.substr(at + 7));
        }
        return hints;
    }
};

TEST_F(OnboardingRun, AfterTheFirstWinAndTheStartHintARelaunchOpensOnTheGarageHome) {
    Launch();
    ASSERT_EQ(Play(1), 0) << err.str();
    EXPECT_NE(out.str().find("result=won"), std::string::npos) << out.str();
    EXPECT_EQ(Pref(game::PrefKeys::missionStartOB), 1);
    Quit();

    Launch();
    game::GameManager* gm = nullptr;
    const game::HomeView* home = nullptr;
    const game::MissionBriefView* brief = nullptr;
    auto shown = [](const auto* view) { return view && view->bg && view->bg->activeInHierarchy(); };
    // The first screen that takes a touch.
    int frames = 0;
    for (; frames < 600; ++frames) {
        engine->Step(kDt);
        // Looked up again after each step, since the startup scene comes first and the manager may
        // not exist yet.
        gm = engine->scenes.FindObjectOfType<game::GameManager>();
        if (!gm)
            continue;
        home = gm->homeViewController ? gm->homeViewController->view.get() : nullptr;
        brief = gm->missionBriefController ? gm->missionBriefController->view.get() : nullptr;
        // The home counts only once its start button takes a touch, while the brief counts as soon
        // as it is visible. Whichever comes first ends the wait.
        if ((shown(home) && home->startBtn->IsInteractable()) || shown(brief))
            break;
    }
    ASSERT_LT(frames, 600) << "no screen came up";
    EXPECT_TRUE(shown(home));
    EXPECT_FALSE(shown(brief));
    EXPECT_TRUE(home->garageBtn->IsInteractable());
    EXPECT_TRUE(home->collectionBtn->IsInteractable());

    // START HEIST leads to the brief, in this scene.
    engine::ScriptedTouches script;
    engine->SetScript(&script);
    tools::Finger finger(*engine, script);
    const auto point = finger.TapPointOf(*home->startBtn);
    ASSERT_TRUE(point);
    finger.Press(*point);
    // The press gets a step of its own before the release, so the engine sees the finger down.
    engine->Step(kDt);
    finger.Release();
    // A handle turns false when its object is destroyed, which a raw pointer cannot show. If it
    // still holds after the brief opens, the scene was not reloaded.
    const engine::Handle<game::GameManager> same(gm);
    for (int i = 0; i < 300 && !shown(brief); ++i)
        engine->Step(kDt);
    // The script is a local that dies before the engine does, so it is detached here.
    engine->SetScript(nullptr);
    EXPECT_TRUE(shown(brief));
    EXPECT_TRUE(same) << "the game scene was loaded again";
}

// The hints of real missions, played through: each shows in the missions the rules say, and
// the missions are still won with them.
TEST_F(OnboardingRun, EachHintComesWhenDueAndTheMissionsAreStillWon) {
    Launch([this] {
        const auto slimJimWedge = Mission(BreakInStepType::SlimJim, OpenLidStepType::WedgeOpen,
                                          IgnitionStepType::ScrewdriverKey, "SeatBoxChipButton");
        const auto windowScrews = Mission(BreakInStepType::breakWindow, OpenLidStepType::Screws,
                                          IgnitionStepType::Wires, "SeatBoxPipesChip");
        // The first mission comes back as the third and fourth, to show each hint running out:
        // SlimJimDoor appears once, WedgeLid in the first and third, and the fourth has no hints
        // at all.
        return std::vector<game::LevelCars>{slimJimWedge, windowScrews, slimJimWedge, slimJimWedge};
    });
    ASSERT_EQ(Play(4), 0) << err.str() << out.str();
    // The chip walkthrough starts as the lid comes off, before the box's own hints; the timeline
    // hint, dismissed in the first mission, is not shown in the second.
    const std::vector<std::string> expected = {
        "StartMission,SlimJimDoor,WedgeLid,ChipReplacement,ChipStep1,HighlightTimeline,"
        "ChipStep2,ChipStep3,ChipStep4,ignitionJam",
        "BreakDoorWindow,UnscrewLid,ChipReplacement,ChipStep1,PipePuzzle,ChipStep2,ChipStep3,"
        "ChipStep4,cutCables,cableDrag",
        "WedgeLid,ChipReplacement,ChipStep1,ChipStep2,ChipStep3,ChipStep4,ignitionJam", ""};
    EXPECT_EQ(HintsPerMission(), expected) << out.str();
    const std::string lines = out.str();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4 + 1);  // and the summary
    // The lid is wedged in missions one, three and four, so the count is 3 although the hint
    // showed only twice.
    EXPECT_EQ(Pref(game::PrefKeys::wedgeLidOB), 3);  // counted on past the last hint
    EXPECT_EQ(Pref(game::PrefKeys::ignitionJamOB), 2);
    // Stays at 1 although the chip walkthrough shows in three missions, so this value does not
    // count showings.
    EXPECT_EQ(Pref(game::PrefKeys::ChipReplacementOB), 1);
    for (IntKey key : {game::PrefKeys::missionStartOB, game::PrefKeys::slimJimOpenOB,
                       game::PrefKeys::breakWindowOB, game::PrefKeys::unscrewLidOB,
                       game::PrefKeys::highlightTimelineOB, game::PrefKeys::cutCableOB,
                       game::PrefKeys::cableDragOB, game::PrefKeys::pipePuzzleOB})
        EXPECT_EQ(Pref(key), 1) << key.name;
}

}  // namespace
