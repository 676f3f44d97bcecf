#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/flow/GameManager.h"
#include "game/meta/MissionBriefController.h"
#include "tools/autoplay/AutoplayRun.h"

namespace fs = std::filesystem;
using game::BreakInStepType;
using game::OpenLidStepType;

namespace {

constexpr float kDt = 1.0f / 60;

engine::Engine::Options Seeded(std::uint64_t seed) {
    engine::Engine::Options o;
    o.seed = seed;
    return o;
}

// The whole game in process, with the missions the case builds, played by the autoplay run.
class AutoplayGame : public ::testing::Test {
protected:
    engine::Engine engine{Seeded(7)};
    content::GameContent data;
    engine::HeadlessPlatform platform{kDt};
    std::ostringstream out;
    std::ostringstream err;

    void SetUp() override {
        game::GameManager::showHome = true;
        game::MissionBriefController::showVIP = false;
        content::Install(engine, data, content::DefaultDataDir());
        engine.input.SetScreenSize(540, 960);
    }
    void TearDown() override { game::GameEvents::Dispose(); }

    // The first mission of the data with these protections; a lid needs a box with hotwire
    // parts to be won, an open box none.
    game::LevelCars Mission(BreakInStepType breakIn, OpenLidStepType lid) const {
        game::LevelCars m = data.groupA.GetMission(0);
        m.wheelFixStep = game::WheelFixStep::None;
        m.breakInStep = breakIn;
        m.openLidStep = lid;
        m.IgnitionStep = game::IgnitionStepType::None;
        m.puzzleBoxPrefab =
            engine.templates.Find(lid == OpenLidStepType::None ? "SeatBoxEmpty" : "SeatBoxTrio");
        return m;
    }
    int Play(std::vector<game::LevelCars> missions, int count, long long frameLimit = 60 * 120) {
        data.groupA.carLevels = missions;
        data.groupB.carLevels = std::move(missions);
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
        tools::AutoplayRun::Options options;
        options.missions = count;
        options.frameLimit = frameLimit;
        return tools::AutoplayRun(engine, platform, options).Run(out, err);
    }
    int Pref(game::PrefKeys::IntKey key) { return game::ReadPref(engine.prefs(), key); }
};

struct KindCase {
    const char* name;
    BreakInStepType breakIn;
    OpenLidStepType lid;
    const char* line;
};

class AutoplayerWins : public AutoplayGame, public ::testing::WithParamInterface<KindCase> {};

}  // namespace

// Between them the cases play every door kind and every lid kind.
TEST_P(AutoplayerWins, EveryDoorAndLidKind) {
    const KindCase c = GetParam();
    ASSERT_EQ(Play({Mission(c.breakIn, c.lid), Mission(c.breakIn, c.lid)}, 1), 0) << err.str();
    EXPECT_TRUE(err.str().empty()) << err.str();
    EXPECT_NE(out.str().find(c.line), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("result=won"), std::string::npos) << out.str();
    // The game counted the win itself and moved on to the next mission.
    EXPECT_EQ(Pref(game::PrefKeys::LevelsComplete), 1);
    EXPECT_EQ(Pref(game::PrefKeys::CurrentLvl), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AutoplayerWins,
    ::testing::Values(KindCase{"SlimJimScrews", BreakInStepType::SlimJim, OpenLidStepType::Screws,
                               "breakIn=SlimJim lid=Screws"},
                      KindCase{"WindowWedge", BreakInStepType::breakWindow,
                               OpenLidStepType::WedgeOpen, "breakIn=breakWindow lid=WedgeOpen"},
                      KindCase{"OpenDoorNoLid", BreakInStepType::None, OpenLidStepType::None,
                               "breakIn=None lid=None"},
                      KindCase{"SlimJimNoLid", BreakInStepType::SlimJim, OpenLidStepType::None,
                               "breakIn=SlimJim lid=None"},
                      KindCase{"WindowScrews", BreakInStepType::breakWindow,
                               OpenLidStepType::Screws, "breakIn=breakWindow lid=Screws"},
                      KindCase{"OpenDoorWedge", BreakInStepType::None, OpenLidStepType::WedgeOpen,
                               "breakIn=None lid=WedgeOpen"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AutoplayGame, PlaysMissionsInARowAndSkipsPuzzlesItCannotPlay) {
    game::LevelCars ignition = Mission(BreakInStepType::None, OpenLidStepType::None);
    ignition.IgnitionStep = game::IgnitionStepType::Wires;
    ASSERT_EQ(Play({Mission(BreakInStepType::SlimJim, OpenLidStepType::WedgeOpen), ignition,
                    Mission(BreakInStepType::breakWindow, OpenLidStepType::None)},
                   3),
              0)
        << err.str();
    const std::regex lines(
        "mission 1: car=\\w+ breakIn=SlimJim lid=WedgeOpen result=won time=\\d+\\.\\ds\n"
        "mission 2: car=\\w+ breakIn=None lid=None skipped \\(ignition Wires [^\n]*\\)\n"
        "mission 3: car=\\w+ breakIn=breakWindow lid=None result=won time=\\d+\\.\\ds\n");
    EXPECT_TRUE(std::regex_match(out.str(), lines)) << out.str();
    EXPECT_EQ(Pref(game::PrefKeys::LevelsComplete), 2);
    EXPECT_EQ(Pref(game::PrefKeys::CurrentLvl), 0);  // past the last, wrapped
}

TEST_F(AutoplayGame, AMissionPastItsFrameLimitStallsWithItsPhase) {
    // Five seconds end inside the brief, whose card comes after the client's messages.
    EXPECT_EQ(Play({Mission(BreakInStepType::SlimJim, OpenLidStepType::None)}, 1, 300), 1);
    EXPECT_NE(err.str().find("mission 1 stalled in phase \"brief\" after 300 frames"),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(out.str().empty()) << out.str();
}

namespace {

struct Result {
    int status = -1;
    std::string out;
};

Result RunJoyride(const std::string& args) {
    Result r;
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(JOYRIDE_BINARY) +
                            " " + args + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe)
        return r;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()))
        r.out += buffer.data();
    r.status = pclose(pipe.release());
    return r;
}

fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(AutoplayRun, CommandLinePrintsOneLinePerMissionTheSameWithTheSameSeed) {
    std::string first;
    for (const char* name : {"joyride-autoplay-1", "joyride-autoplay-2"}) {
        const fs::path dir = FreshDir(name);
        const Result r =
            RunJoyride("--headless --autoplay --missions 2 --seed 5 --data-dir " + dir.string());
        ASSERT_EQ(r.status, 0) << r.out;
        const std::regex line(
            "mission [12]: car=\\w+ breakIn=\\w+ lid=\\w+ "
            "(result=(won|lost) time=\\d+\\.\\ds|skipped \\([^\n]*\\))\n");
        std::istringstream lines(r.out);
        std::string text;
        int count = 0;
        while (std::getline(lines, text)) {
            EXPECT_TRUE(std::regex_match(text + "\n", line)) << text;
            ++count;
        }
        EXPECT_EQ(count, 2) << r.out;
        EXPECT_TRUE(fs::exists(dir / "prefs.json"));
        if (first.empty())
            first = r.out;
        else
            EXPECT_EQ(r.out, first);
        fs::remove_all(dir);
    }
}

TEST(AutoplayRun, CommandLineRefusesMissionsWithoutAutoplay) {
    const fs::path dir = FreshDir("joyride-autoplay-usage");
    EXPECT_NE(RunJoyride("--headless --missions 2 --data-dir " + dir.string()).status, 0);
    fs::remove_all(dir);
}
