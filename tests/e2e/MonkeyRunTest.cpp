#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/RunJoyride.h"
#include "common/TempDir.h"

// A minute of random play over the whole game, through the program: every rule of the game kept
// on every frame. Under the sanitizer build this is also a minute without a sanitizer report.
namespace fs = std::filesystem;

namespace {

using testutil::RunJoyride;
const auto Text = testutil::FileText;
using Result = testutil::RunResult;

class MonkeyRun : public ::testing::TestWithParam<int> {
protected:
    const testutil::TempDir dir{"joyride-monkey-run"};
};

}  // namespace

TEST_P(MonkeyRun, AMinuteOfRandomPlayKeepsEveryRule) {
    const Result r = RunJoyride("--headless --monkey 60 --seed " + std::to_string(GetParam()) +
                                " --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.out;
    // 60 s of game time: more frames when a pause held the game's clock.
    EXPECT_NE(r.out.find(" frames, 60 s of play"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("every rule kept"), std::string::npos) << r.out;
    // What it played is kept, and plays again to the same save.
    const Result again = RunJoyride("--headless --replay " + (dir / "monkey.replay").string() +
                                    " --data-dir " + (dir / "again").string());
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(Text(dir / "again" / "prefs.json"), Text(dir / "prefs.json"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Values(1, 2, 3));
