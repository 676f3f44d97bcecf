#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include "common/TempDir.h"

#include "game/core/PrefKeys.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode;
    std::string stderrText;
};

// Runs the game program with `args`, capturing its exit code and error output.
RunResult RunGame(const std::string& args, const fs::path& scratch) {
    // The folder must exist before the call, because the shell opens this file before it starts
    // the game. A second call with the same folder replaces the text of the first.
    const fs::path errFile = scratch / "stderr.txt";
    // The arguments are pasted in unquoted, so the shell splits them at spaces and a caller passes
    // them ready for the shell.
    const std::string cmd =
        std::string(JOYRIDE_BINARY) + " " + args + " >/dev/null 2>" + errFile.string();
    const int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream err;
    err << in.rdbuf();
    // std::system returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2. A process that did not exit normally gives -1, which
    // no real exit code can equal.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
}

class CommandLine : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = testutil::KeptTempDir(
            "joyride-cli-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { fs::remove_all(dir); }
};

// Counts newline characters, so an unterminated last line is not counted: "a\nb" gives 1. A
// message expected to be one line must therefore end with a newline.
int Lines(const std::string& text) {
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

}  // namespace

TEST_F(CommandLine, HeadlessRunOpensTheMissionAndWritesOnlyTheKeysItTouched) {
    const fs::path data = dir / "data";
    // Nobody answers a consent dialog here: the video service says none applies.
    fs::create_directories(data);
    std::ofstream(data / "sponsor_break.json") << R"({"consentDialog": "doesNotApply"})";
    const RunResult r = RunGame(
        "--headless --data-dir " + data.string() + " --seed 3 --frames 400 --fixed-dt 0.0166667",
        dir);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::ifstream in(data / "prefs.json");
    ASSERT_TRUE(in) << "no prefs.json";
    nlohmann::json prefs = nlohmann::json::parse(in);
    // The services front wrote the first start's date and time (UTC) once.
    ASSERT_TRUE(prefs.contains("FirstSessionDate"));
    EXPECT_TRUE(std::regex_match(prefs["FirstSessionDate"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
        << prefs["FirstSessionDate"];
    prefs.erase("FirstSessionDate");
    // A first run: the consent dialog, with none applying, granted both consents; the game
    // scene created the win count, took the first-run entry path, the audio manager stored the
    // sound switches it applied, and the hints wrote each of their keys as not yet seen (the
    // brief's hint is up, untouched).
    nlohmann::json expected = {
        {"AnalyticsConsent", 1},    {"AdvertisingConsent", 1}, {"ConsentDialogDisplayed", 1},
        {"DirectToDataControl", 0}, {"LevelsComplete", 0},     {"Loading", 0},
        {"MusicVolume", 1},         {"EffectsVolume", 1}};
    for (const auto& key : game::PrefKeys::FirstStartOnboardingKeys)
        expected[std::string(key.name)] = 0;
    EXPECT_EQ(prefs, expected);
}

TEST_F(CommandLine, SameSeedGivesTheSameRun) {
    auto run = [&](const std::string& name) {
        const fs::path data = dir / name;
        EXPECT_EQ(
            RunGame("--headless --verbose --data-dir " + data.string() + " --seed 11 --frames 300",
                    dir)
                .exitCode,
            0);
        std::ifstream in(data / "prefs.json");
        nlohmann::json prefs = nlohmann::json::parse(in);
        // The first start's date and time come from the wall clock, not from the run.
        EXPECT_EQ(prefs.erase("FirstSessionDate"), 1u);
        return prefs.dump();
    };
    EXPECT_EQ(run("a"), run("b"));
}

// One rejected command line and a fragment its error must contain; the fragment need not be the
// whole line.
struct BadLine {
    const char* args;
    const char* message;
};

class CommandLineErrors : public CommandLine, public ::testing::WithParamInterface<BadLine> {};

TEST_P(CommandLineErrors, PrintOneLineAndExitTwo) {
    const RunResult r = RunGame(GetParam().args, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Lines(r.stderrText), 1) << r.stderrText;
    EXPECT_NE(r.stderrText.find(GetParam().message), std::string::npos) << r.stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CommandLineErrors,
    ::testing::Values(
        BadLine{"--headless --bogus", "unknown option --bogus"},
        BadLine{"--headless --frames", "--frames needs a value"},
        BadLine{"--headless --frames ten", "--frames: ten is not a whole number"},
        BadLine{"--headless --fixed-dt 0", "--fixed-dt: 0 is not a frame time"},
        BadLine{"--headless --size 540", "--size: 540 is not WIDTHxHEIGHT"},
        BadLine{"--headless --size 8x960", "--size: 8x960 is not WIDTHxHEIGHT"},
        BadLine{"--headless --size 540x-960", "--size: 540x-960 is not"},
        BadLine{"--screenshot shot.jpg", "--screenshot: shot.jpg is not a .png"},
        BadLine{"--screenshot a.png --headless", "cannot run --headless"},
        BadLine{"--screenshot a.png --frames 0", "needs at least one frame"},
        // An empty name would have meant the built-in content without a word.
        BadLine{"--headless --content-dir ''", "--content-dir: the folder name is empty"},
        BadLine{"--headless --content-dir /no/such/joyride/folder",
                "--content-dir: /no/such/joyride/folder is not a folder"},
        // So small a frame time stalls the run; so large one piles up physics steps.
        BadLine{"--headless --fixed-dt 1e-45", "--fixed-dt: 1e-45 is not a frame time"},
        BadLine{"--headless --fixed-dt 0.5", "--fixed-dt: 0.5 is not a frame time"},
        // A line break inside an argument stays inside the one line.
        BadLine{"--headless '--bo\ngus'", "unknown option --bo\\ngus"},
        BadLine{"--autoplay --autoplay-consent maybe",
                "--autoplay-consent: maybe is not accept or refuse"},
        BadLine{"--autoplay --autoplay-pace fast", "--autoplay-pace: fast is not human or perfect"},
        BadLine{"--autoplay-pace human", "--autoplay-pace needs --autoplay"},
        BadLine{"--autoplay-videos", "need --autoplay"}));

TEST_F(CommandLine, WithoutADisplayAWindowedRunSaysSoAndRunsHeadless) {
    const fs::path out = dir / "stdout.txt";
    // Both display variables are removed for the child alone. The order of the redirections
    // matters: 2>&1 comes after the file, so stderr follows stdout into it.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(JOYRIDE_BINARY) +
                            " --frames 30 --data-dir " + (dir / "data").string() + " >" +
                            out.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(out);
    std::string first;
    // Later output is free to change; the notice just has to come first.
    std::getline(in, first);
    EXPECT_EQ(first, "No display found: running headless.");
}

TEST_F(CommandLine, BrokenDataAssetNamesFileFieldAndValue) {
    const fs::path content = dir / "content";
    // Works on a copy so that the edit below never reaches the source tree. Without options,
    // fs::copy creates the target folder and copies the files directly inside it, not those of
    // subfolders.
    fs::copy(fs::path(JOYRIDE_SOURCE_DIR) / "content/data", content);
    nlohmann::json missions;
    {
        // The inner block closes this stream before the same file is rewritten.
        std::ifstream in(content / "missions_a.json");
        missions = nlohmann::json::parse(in);
    }
    missions["carLevels"][3]["breakInStep"] = 7;
    // The temporary stream is flushed and closed at the end of this statement, so the game started
    // next reads a complete file.
    std::ofstream(content / "missions_a.json") << missions.dump(2);

    const RunResult r = RunGame("--headless --frames 5 --data-dir " + (dir / "d").string() +
                                    " --content-dir " + content.string(),
                                dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Lines(r.stderrText), 1) << r.stderrText;
    EXPECT_NE(r.stderrText.find("missions_a.json: carLevels[3].breakInStep: 7 is not a "
                                "BreakInStepType"),
              std::string::npos)
        << r.stderrText;
    EXPECT_FALSE(fs::exists(dir / "d" / "prefs.json"));  // nothing was touched
}

TEST_F(CommandLine, UnreadablePrefsAreSetAsideNotOverwritten) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << "{ this is not json";
    const RunResult r = RunGame("--headless --frames 200 --data-dir " + data.string(), dir);
    // Unreadable preferences must not stop the game, unlike a broken asset, which ends it with 2.
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::ifstream kept(data / "prefs.json.unreadable");
    std::stringstream s;
    s << kept.rdbuf();
    // The set-aside copy must match the damaged text exactly, so nothing of the player's file is
    // lost.
    EXPECT_EQ(s.str(), "{ this is not json");
    EXPECT_NE(r.stderrText.find("prefs.json"), std::string::npos);
}

// The project's own entry point: help is asked for or given on a mistake, and a mistake says so
// on stderr with exit code 2. (None of these builds or installs anything.)
TEST_F(CommandLine, RunScriptHelpAndUnknownCommands) {
    struct Case {
        const char* args;
        int exitCode;
        bool usageOnStdout;
        const char* onStderr;  // null: nothing
    };
    const Case cases[] = {
        {"help", 0, true, nullptr},
        {"--help", 0, true, nullptr},
        {"-h", 0, true, nullptr},
        {"frobnicate", 2, false, "./run: unknown command 'frobnicate'\nusage: ./run COMMAND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const fs::path out = dir / "stdout.txt";
        const fs::path err = dir / "stderr.txt";
        const std::string cmd = std::string(JOYRIDE_SOURCE_DIR) + "/run " + c.args + " >" +
                                out.string() + " 2>" + err.string();
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        std::stringstream o, e;
        o << std::ifstream(out).rdbuf();
        e << std::ifstream(err).rdbuf();
        EXPECT_EQ(o.str().rfind("usage: ./run COMMAND", 0) == 0, c.usageOnStdout) << o.str();
        if (c.onStderr)
            EXPECT_EQ(e.str().rfind(c.onStderr, 0), 0u) << e.str();
        else
            EXPECT_EQ(e.str(), "");
    }
}
