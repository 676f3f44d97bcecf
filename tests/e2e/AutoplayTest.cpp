#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/FrameSystem.h"
#include "engine/platform/Platform.h"
#include "game/core/GameEvents.h"
#include "game/core/MessageBroker.h"
#include "game/core/PrefKeys.h"
#include "game/flow/GameManager.h"
#include "game/meta/MissionBriefController.h"
#include "tools/autoplay/AutoplayRun.h"

namespace fs = std::filesystem;
using game::BreakInStepType;
using game::IgnitionStepType;
using game::OpenLidStepType;
using E = game::GameEvents;

namespace {

constexpr float kDt = 1.0f / 60;
// The line that ends every run.
const std::string kSummary =
    "missions: \\d+ won, \\d+ lost(, smallest margin \\d+s/\\d+s \\(\\d+%\\) in mission \\d+)?\n";

engine::Engine::Options Seeded(std::uint64_t seed) {
    engine::Engine::Options o;
    o.seed = seed;
    return o;
}

// Counts the hotwiring resets and the cable-end touches of a run, on every bus it makes. Touches
// count until the mission is won: the joined ends touch again when the car, switched off with
// the street, comes back for the getaway.
class Counter final : public engine::FrameSystem {
public:
    explicit Counter(engine::Engine& engine) : engine_(engine) { engine_.AddSystem(*this); }
    ~Counter() override {
        subscriptions_.clear();
        engine_.RemoveSystem(*this);
    }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;

    void AfterUpdate() override {
        if (!E::IsInitialized() || (!subscriptions_.empty() && subscriptions_.front().Connected()))
            return;
        subscriptions_.clear();
        won = false;
        subscriptions_.push_back(E::Receive<E::Reset>()->Subscribe([this] { ++resets; }));
        subscriptions_.push_back(E::Receive<E::CablesTouched>()->Subscribe([this] {
            if (!won)
                ++touches;
        }));
        subscriptions_.push_back(
            E::Receive<E::GameOver>()->Subscribe([this](const E::GameOver& m) { won = m.win; }));
    }

    int resets = 0;
    int touches = 0;
    bool won = false;

private:
    engine::Engine& engine_;
    std::vector<engine::Connection> subscriptions_;
};

// The whole game in process, with the missions the case builds, played by the autoplay run.
class AutoplayGame : public ::testing::Test {
protected:
    engine::Engine engine{Seeded(7)};
    content::GameContent data;
    engine::HeadlessPlatform platform{kDt};
    std::ostringstream out;
    std::ostringstream err;
    tools::AutoplayRun::Options options;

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
    // The same with an ignition, the car chosen being of `carModel` (either choice of the brief).
    game::LevelCars Mission(BreakInStepType breakIn, OpenLidStepType lid, IgnitionStepType ignition,
                            const char* carModel) const {
        game::LevelCars m = Mission(breakIn, lid);
        m.IgnitionStep = ignition;
        m.car1.car = m.car2.car = engine.templates.Find(carModel);
        return m;
    }
    int Play(std::vector<game::LevelCars> missions, int count, long long frameLimit = 60 * 120) {
        data.groupA.carLevels = missions;
        data.groupB.carLevels = std::move(missions);
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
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
                               "breakIn=None lid=WedgeOpen"},
                      KindCase{"SliderHackScrews", BreakInStepType::SliderHack,
                               OpenLidStepType::Screws, "breakIn=SliderHack lid=Screws"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AutoplayGame, PlaysMissionsInARowWithBothPhoneHacks) {
    game::LevelCars ignition = Mission(BreakInStepType::SliderHack, OpenLidStepType::None);
    ignition.IgnitionStep = IgnitionStepType::CircleHack;
    ignition.sliderHackPuzzle = game::Difficulty::Hard;
    ignition.ringHackPuzzle = game::Difficulty::Medium;
    ASSERT_EQ(Play({Mission(BreakInStepType::SlimJim, OpenLidStepType::WedgeOpen), ignition,
                    Mission(BreakInStepType::breakWindow, OpenLidStepType::None)},
                   3),
              0)
        << err.str();
    const std::regex lines(
        "mission 1: car=\\w+ breakIn=SlimJim lid=WedgeOpen ignition=None result=won "
        "time=\\d+\\.\\ds left=\\d+s/\\d+s "
        "hints=StartMission,SlimJimDoor,WedgeLid,HighlightTimeline\n"
        "mission 2: car=\\w+ breakIn=SliderHack lid=None ignition=CircleHack result=won "
        "time=\\d+\\.\\ds left=\\d+s/\\d+s hints=SliderHack,CircleHack\n"
        "mission 3: car=\\w+ breakIn=breakWindow lid=None ignition=None result=won "
        "time=\\d+\\.\\ds left=\\d+s/\\d+s hints=BreakDoorWindow\n"
        "missions: 3 won, 0 lost, smallest margin \\d+s/\\d+s \\(\\d+%\\) in mission [123]\n");
    EXPECT_TRUE(std::regex_match(out.str(), lines)) << out.str();
    EXPECT_EQ(Pref(game::PrefKeys::LevelsComplete), 3);
    EXPECT_EQ(Pref(game::PrefKeys::CurrentLvl), 0);  // past the last, wrapped
}

// The muscle car's loom authors two false starts: the third touch of two ends starts it.
TEST_F(AutoplayGame, CutsAndJoinsTheCablesThroughTheFalseStarts) {
    const Counter counter(engine);
    ASSERT_EQ(Play({Mission(BreakInStepType::None, OpenLidStepType::None, IgnitionStepType::Wires,
                            "MuscleCar")},
                   1),
              0)
        << err.str();
    EXPECT_NE(out.str().find("car=MuscleCar breakIn=None lid=None ignition=Wires result=won"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(counter.touches, 3);
    EXPECT_EQ(Pref(game::PrefKeys::LevelsComplete), 1);
}

TEST_F(AutoplayGame, TurnsTheJammedScrewdriverWithOneSwipe) {
    ASSERT_EQ(Play({Mission(BreakInStepType::SlimJim, OpenLidStepType::None,
                            IgnitionStepType::ScrewdriverKey, "Sedan")},
                   1),
              0)
        << err.str();
    EXPECT_NE(out.str().find("breakIn=SlimJim lid=None ignition=ScrewdriverKey result=won"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(Pref(game::PrefKeys::LevelsComplete), 1);
}

// A wrong order fills the timeline, costs its penalty and empties it; then the right one wins,
// with plain and with jumbled icons.
TEST_F(AutoplayGame, MistakesCostAResetEachAndStillWin) {
    const Counter counter(engine);
    const game::LevelCars plain = Mission(BreakInStepType::None, OpenLidStepType::WedgeOpen);
    game::LevelCars jumbled = plain;
    jumbled.puzzleBoxPrefab = engine.templates.Find("SeatBoxJumble3");
    ASSERT_NE(jumbled.puzzleBoxPrefab, nullptr);
    options.mistakes = true;
    ASSERT_EQ(Play({plain, jumbled}, 2), 0) << err.str();
    const std::regex lines("(mission [12]: [^\n]* result=won time=[^\n]*\n){2}" + kSummary);
    EXPECT_TRUE(std::regex_match(out.str(), lines)) << out.str();
    EXPECT_EQ(counter.resets, 2);
    EXPECT_EQ(Pref(game::PrefKeys::LevelsComplete), 2);
}

// What the reward screens said on every bus of a run.
class Getaways final : public engine::FrameSystem {
public:
    explicit Getaways(engine::Engine& engine) : engine_(engine) { engine_.AddSystem(*this); }
    ~Getaways() override {
        subscriptions_.clear();
        engine_.RemoveSystem(*this);
    }
    Getaways(const Getaways&) = delete;
    Getaways& operator=(const Getaways&) = delete;

    void AfterUpdate() override {
        if (!E::IsInitialized() || (!subscriptions_.empty() && subscriptions_.front().Connected()))
            return;
        subscriptions_.clear();
        On<E::AddToWallet>(paid);
        On<E::LevelComplete1Closed>(cashPanelsClosed);
        On<E::MovePlayerToGarage>(garageMoves);
        On<E::ShowHomeView>(homes);
        On<E::EnableVIP>(vipJobs);
        On<E::ShowExtraCashView>(briefcases);
    }

    int paid = 0;
    int cashPanelsClosed = 0;
    int garageMoves = 0;
    int homes = 0;
    int vipJobs = 0;
    int briefcases = 0;

private:
    template <class M>
    void On(int& count) {
        subscriptions_.push_back(E::Receive<M>()->Subscribe([&count] { ++count; }));
    }
    engine::Engine& engine_;
    std::vector<engine::Connection> subscriptions_;
};

// After each win the player revs, lets the car go, collects the reward, leaves the progress
// panel for the garage home and starts the next mission from there; the last ends on the home.
TEST_F(AutoplayGame, RevsCollectsAndStartsTheNextMissionFromTheGarageHome) {
    const Getaways getaways(engine);
    const game::LevelCars m = Mission(BreakInStepType::None, OpenLidStepType::None);
    ASSERT_EQ(Play({m, m}, 2), 0) << err.str();
    const std::regex lines("(mission [12]: [^\n]* result=won time=[^\n]*\n){2}" + kSummary);
    EXPECT_TRUE(std::regex_match(out.str(), lines)) << out.str();
    EXPECT_EQ(getaways.paid, 2);
    EXPECT_EQ(getaways.cashPanelsClosed, 2);
    EXPECT_EQ(getaways.garageMoves, 2);
    EXPECT_EQ(getaways.homes, 2);
    EXPECT_EQ(Pref(game::PrefKeys::LevelsComplete), 2);
    EXPECT_EQ(game::ReadPref(engine.prefs(), game::PrefKeys::StandardCurrency),
              std::to_string(2 * m.car1.carReward));
    // The run stopped on the home of the scene the second mission was won in.
    auto* gm = engine.scenes.FindObjectOfType<game::GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->playerInGarage);
}

// Days of two missions: the first win grants the VIP job, which the next brief offers and the
// player declines; the second completes the day, whose briefcase the player leaves for home.
TEST_F(AutoplayGame, ADayOfTwoMissionsOffersTheVIPJobAndThenTheBriefcase) {
    const Getaways getaways(engine);
    data.dayPatterns = {{{1, 1000, 2}}};
    const game::LevelCars m = Mission(BreakInStepType::None, OpenLidStepType::None);
    ASSERT_EQ(Play({m, m}, 2), 0) << err.str();
    EXPECT_EQ(getaways.vipJobs, 1);
    EXPECT_EQ(getaways.briefcases, 1);
    EXPECT_EQ(getaways.homes, 2);
    EXPECT_EQ(Pref(game::PrefKeys::CurrentDay), 2);
    EXPECT_EQ(Pref(game::PrefKeys::CompletedPips), 0);
    EXPECT_EQ(Pref(game::PrefKeys::ShowVIP), 0);
    // Only the two missions' rewards: the briefcase was left.
    EXPECT_EQ(game::ReadPref(engine.prefs(), game::PrefKeys::StandardCurrency),
              std::to_string(2 * m.car1.carReward));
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

// A folder of this run's own; the caller removes it.
fs::path FreshDir(const std::string& name) {
    return testutil::KeptTempDir(name);
}

}  // namespace

// At either pace; the human pace's reactions vary with the seed, and the same seed gives the same.
TEST(AutoplayRun, CommandLinePrintsOneLinePerMissionTheSameWithTheSameSeed) {
    for (const std::string pace : {"perfect", "human"}) {
        SCOPED_TRACE(pace);
        std::string first;
        for (const char* name : {"joyride-autoplay-1", "joyride-autoplay-2"}) {
            const fs::path dir = FreshDir(name);
            const Result r =
                RunJoyride("--headless --autoplay --missions 2 --seed 5 --autoplay-pace " + pace +
                           " --data-dir " + dir.string());
            ASSERT_EQ(r.status, 0) << r.out;
            const std::regex line(
                "mission [12]: car=\\w+ breakIn=\\w+ lid=\\w+ ignition=\\w+ "
                "(result=(won|lost) time=\\d+\\.\\ds left=\\d+s/\\d+s( hints=[\\w,]+)?|skipped "
                "\\([^\n]*\\))\n");
            std::istringstream lines(r.out);
            std::string text;
            int count = 0;
            while (std::getline(lines, text)) {
                if (count++ < 2)
                    EXPECT_TRUE(std::regex_match(text + "\n", line)) << text;
                else
                    EXPECT_TRUE(std::regex_match(text + "\n", std::regex(kSummary))) << text;
            }
            EXPECT_EQ(count, 3) << r.out;
            EXPECT_TRUE(fs::exists(dir / "prefs.json"));
            if (first.empty())
                first = r.out;
            else
                EXPECT_EQ(r.out, first);
            fs::remove_all(dir);
        }
    }
}

// Mission 2 is lost and retried: three played, two won, the index where the loss left it.
TEST(AutoplayRun, CommandLineLosesTheChosenMissionAndRetriesIt) {
    const fs::path dir = FreshDir("joyride-autoplay-lose");
    const Result r = RunJoyride("--headless --autoplay --missions 3 --autoplay-lose 2 --data-dir " +
                                dir.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::regex lines(
        "mission 1: car=\\w+ ([^\n]*) result=won time=[^\n]*\n"
        "mission 2: car=(\\w+) ([^\n]*) result=lost time=[^\n]*\n"
        "mission 3: car=(\\w+) ([^\n]*) result=won time=[^\n]*\n"
        "missions: 2 won, 1 lost, smallest margin \\d+s/\\d+s \\(\\d+%\\) in mission [13]\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.out, m, lines)) << r.out;
    EXPECT_EQ(m[2], m[4]);  // the same mission again
    EXPECT_EQ(m[3], m[5]);
    EXPECT_NE(m[1], m[3]);

    std::ifstream prefs(dir / "prefs.json");
    const nlohmann::json p = nlohmann::json::parse(prefs);
    EXPECT_EQ(p.value("LevelsComplete", -1), 2);
    EXPECT_EQ(p.value("CurrentLvl", -1), 2);
    std::ifstream log(dir / "analytics.jsonl");
    int failed = 0;
    for (std::string line; std::getline(log, line);)
        failed += nlohmann::json::parse(line).value("event", "") == "Level Failed" ? 1 : 0;
    EXPECT_EQ(failed, 1);
    fs::remove_all(dir);
}

// Group B (chosen by the data folder's remote_config.json) played through, its three-ring hack
// included, with every hotwiring got wrong first and its last mission lost and then retried.
TEST(AutoplayRun, CommandLinePlaysGroupBWithMistakesAndALoss) {
    const fs::path dir = FreshDir("joyride-autoplay-b");
    std::ofstream(dir / "remote_config.json") << R"({"ab_config": "1"})";
    std::ifstream groupFile(fs::path(content::DefaultDataDir()) / "missions_b.json");
    const int missions = static_cast<int>(nlohmann::json::parse(groupFile)["carLevels"].size());
    const Result r = RunJoyride("--headless --autoplay --autoplay-mistakes --missions " +
                                std::to_string(missions + 1) + " --autoplay-lose " +
                                std::to_string(missions) + " --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream lines(r.out);
    std::vector<std::string> results;
    std::string summary;
    for (std::string line; std::getline(lines, line);)
        (line.rfind("missions: ", 0) == 0 ? summary : results.emplace_back()) = line;
    ASSERT_EQ(static_cast<int>(results.size()), missions + 1) << r.out;
    EXPECT_EQ(summary.rfind("missions: " + std::to_string(missions) + " won, 1 lost, ", 0), 0u)
        << r.out;
    for (int i = 0; i <= missions; ++i) {
        SCOPED_TRACE(results[static_cast<std::size_t>(i)]);
        const bool lost = i + 1 == missions;
        EXPECT_NE(results[static_cast<std::size_t>(i)].find(lost ? "result=lost" : "result=won"),
                  std::string::npos);
    }
    EXPECT_NE(r.out.find("ignition=CircleHack result=won"), std::string::npos) << r.out;
    std::ifstream prefs(dir / "prefs.json");
    EXPECT_EQ(nlohmann::json::parse(prefs).value("LevelsComplete", -1), missions);
    fs::remove_all(dir);
}

TEST(AutoplayRun, CommandLineRefusesMissionsWithoutAutoplay) {
    const fs::path dir = FreshDir("joyride-autoplay-usage");
    EXPECT_NE(RunJoyride("--headless --missions 2 --data-dir " + dir.string()).status, 0);
    fs::remove_all(dir);
}
