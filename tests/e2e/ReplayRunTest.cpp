/*
 * Runs the program through its command line, records an autoplayed campaign and plays the
 * recording back, judging by the exit status, the output and the files left behind. Each test
 * calls Record first, which fills the "played" folder and writes play.replay beside it, all inside
 * a temporary folder. The tests expect status 0 for a full replay, 1 for a recording that breaks
 * off part-way, and 2 when the program refuses to play it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/RunJoyride.h"
#include "common/TempDir.h"

// A recorded game played again from its recording, through the program's command line.
namespace fs = std::filesystem;

namespace {

using testutil::RunJoyride;
const auto Text = testutil::FileText;
using Result = testutil::RunResult;

class ReplayRun : public ::testing::Test {
protected:
    // Opening a file for writing does not create its folder, and Record writes the starting save
    // before the program runs.
    void SetUp() override { fs::create_directories(dir / "played"); }

    // A campaign with mistakes, started from a save part-way through, recorded.
    void Record() {
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the program reads it.
        std::ofstream(dir / "played" / "prefs.json") << "{\"CurrentLvl\":1,\"LevelsComplete\":1}";
        const Result r = RunJoyride(
            "--headless --autoplay --autoplay-mistakes --missions 3 --seed 9 "
            "--data-dir " +
            (dir / "played").string() + " --record " + recording().string());
        ASSERT_EQ(r.status, 0) << r.out;
    }
    fs::path recording() const { return dir / "play.replay"; }

    const testutil::TempDir dir{"joyride-replay-run"};
};

}  // namespace

TEST_F(ReplayRun, PlaysToTheSameSaveAndAnalytics) {
    Record();
    const Result r = RunJoyride("--headless --replay " + recording().string() + " --data-dir " +
                                (dir / "again").string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Replayed "), std::string::npos) << r.out;
    const std::string prefs = Text(dir / "played" / "prefs.json");
    // One level was complete in the starting save and three missions were played, so 1 + 3 = 4. A
    // missing key reads as -1 and fails.
    EXPECT_EQ(nlohmann::json::parse(prefs).value("LevelsComplete", -1), 4) << prefs;
    EXPECT_EQ(Text(dir / "again" / "prefs.json"), prefs);
    // Two empty logs would compare equal, so the recorded one has to hold something first.
    EXPECT_FALSE(Text(dir / "played" / "analytics.jsonl").empty());
    EXPECT_EQ(Text(dir / "again" / "analytics.jsonl"), Text(dir / "played" / "analytics.jsonl"));
}

TEST_F(ReplayRun, RefusesToOverwriteASave) {
    Record();
    const Result r = RunJoyride("--headless --replay " + recording().string() + " --data-dir " +
                                (dir / "played").string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("holds a saved game"), std::string::npos) << r.out;
}

// Another version's recording stops with both versions named, unless asked to go on anyway.
TEST_F(ReplayRun, AnotherVersionsRecordingSaysSoAndStops) {
    Record();
    std::string text = Text(recording());
    const std::size_t at = text.find("\"game\":\"");
    ASSERT_NE(at, std::string::npos);
    // The text searched for is 8 characters long, so the insertion lands at the start of the
    // value: a version X becomes 0.0.0-old-X and the rest of the recording stays as it was.
    text.insert(at + 8, "0.0.0-old-");
    std::ofstream(recording(), std::ios::binary | std::ios::trunc) << text;
    const Result refused = RunJoyride("--headless --replay " + recording().string());
    EXPECT_EQ(refused.status, 2) << refused.out;
    EXPECT_NE(refused.out.find("was recorded by joyride 0.0.0-old-"), std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("--replay-any-version"), std::string::npos) << refused.out;
    const Result anyway =
        RunJoyride("--headless --replay-any-version --replay " + recording().string() +
                   " --data-dir " + (dir / "anyway").string());
    // Only the version text was changed, so the recording still plays to its end once the version
    // check is passed over.
    EXPECT_EQ(anyway.status, 0) << anyway.out;
}

TEST_F(ReplayRun, ACutOrBrokenRecordingIsNamed) {
    Record();
    const std::string text = Text(recording());
    // Cut in the middle of a line: the whole lines play, and the run says it was cut.
    std::ofstream(dir / "cut.replay", std::ios::binary) << text.substr(0, text.size() / 2);
    const Result cut = RunJoyride("--headless --replay " + (dir / "cut.replay").string() +
                                  " --data-dir " + (dir / "cut").string());
    // Not a refusal: the part before the cut was played, so the status differs from the 2 of the
    // broken recording below.
    EXPECT_EQ(cut.status, 1) << cut.out;
    EXPECT_NE(cut.out.find("cut short after line"), std::string::npos) << cut.out;
    // A line edited into nonsense: nothing plays, and the line is named.
    std::string bad = text;
    bad.insert(bad.find('\n') + 1, "{\"f\":\n");
    std::ofstream(dir / "bad.replay", std::ios::binary) << bad;
    const Result broken = RunJoyride("--headless --replay " + (dir / "bad.replay").string());
    EXPECT_EQ(broken.status, 2) << broken.out;
    EXPECT_NE(broken.out.find("bad.replay: line 2: is not JSON"), std::string::npos) << broken.out;
}
