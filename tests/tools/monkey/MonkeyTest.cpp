/*
 * Shows tools::Monkey the traces a faulty game would leave and checks that Check names the broken
 * rule, or returns an empty string when none is broken. MonkeyRules feeds it analytics lines and
 * saved values from a table of cases; MonkeyOnScreen gives it real controls and frames. The monkey
 * remembers what earlier checks saw, so the tests call Check between changes and not just once at
 * the end.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../engine/ui/UiFixture.h"
#include "common/TempDir.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/ControlLock.h"
#include "tools/monkey/Monkey.h"

namespace fs = std::filesystem;

// The monkey's rules, each shown broken by what a faulty game would leave behind.
namespace {

struct RuleCase {
    const char* name;
    std::vector<std::string> events;  // analytics, in order
    // Key and value; a value in quotes is saved as a string, a bare one as an integer.
    std::vector<std::pair<std::string, std::string>> prefs;
    const char* broken;  // empty: every rule kept
};

class MonkeyRules : public ::testing::TestWithParam<RuleCase> {
protected:
    const testutil::TempDir dir{"joyride-monkey-test"};
};

}  // namespace

TEST_P(MonkeyRules, NameTheBrokenRule) {
    const RuleCase& c = GetParam();
    engine::Engine engine(engine::Engine::Options{});
    engine::HeadlessPlatform platform(1.0f / 60);
    tools::Monkey::Options options;
    options.dataDir = dir.path().string();
    tools::Monkey monkey(engine, platform, options);
    std::string broken;
    std::ofstream log(dir / "analytics.jsonl");
    // One event a frame, read back as they are appended.
    for (const std::string& event : c.events) {
        // Flushed at once so that the monkey, which reads the file through its own handle, finds
        // the whole line in this round's Check.
        log << "{\"event\":\"" << event << "\",\"params\":{}}\n" << std::flush;
        // Checking stops at the first broken rule, so later events cannot replace its message.
        if (broken.empty())
            broken = monkey.Check();
    }
    for (const auto& [key, value] : c.prefs) {
        // The quotes are only a marker and are cut off: "150" with its quotes has 5 characters,
        // and substr(1, 3) leaves 150. The value must not be empty, as front() needs a character.
        if (value.front() == '"')
            engine.prefs().SetString(key, value.substr(1, value.size() - 2));
        else
            engine.prefs().SetInt(key, std::stoi(value));
    }
    // Saved values are written after the last event, so they need a check of their own; it is also
    // the only one for cases without events.
    if (broken.empty())
        broken = monkey.Check();
    EXPECT_EQ(broken, c.broken);
}

// The first case keeps every rule: a new start is fine once the attempt before it has a result.
// The two large balances are what 150 leaves at the edges of 64 bits: 18446744073709551466 is 2^64
// - 150, as from 0 - 150 without a sign, and -9223372036854775658 is -2^63 + 150.
INSTANTIATE_TEST_SUITE_P(
    Rules, MonkeyRules,
    ::testing::Values(
        RuleCase{"AWinAndALoss",
                 {"Level Started", "Phase-Door", "Level Complete", "Level Started", "Level Failed",
                  "Level Started"},
                 {{"CurrentLvl", "2"}, {"StandardCurrency", "\"150\""}},
                 ""},
        RuleCase{"TwoResults",
                 {"Level Started", "Level Failed", "Level Complete"},
                 {},
                 "\"Level Complete\" after \"Level Failed\" in one attempt"},
        RuleCase{"APhaseAfterTheResult",
                 {"Level Started", "Level Failed", "Phase-CableBoxLid"},
                 {},
                 "\"Phase-CableBoxLid\" after \"Level Failed\" in one attempt"},
        RuleCase{"StartedTwice",
                 {"Level Started", "Level Started"},
                 {},
                 "\"Level Started\" again before the attempt had a result"},
        RuleCase{"NegativeCounter",
                 {},
                 {{"LevelsComplete", "-3"}},
                 "saved \"LevelsComplete\" is -3, below 0"},
        RuleCase{"ASwitchOutOfRange", {}, {{"Rumble", "7"}}, "saved \"Rumble\" is 7, above 1"},
        RuleCase{"NoDayZero", {}, {{"CurrentDay", "0"}}, "saved \"CurrentDay\" is 0, below 1"},
        RuleCase{"AnUnsignedWrap",
                 {},
                 {{"StandardCurrency", "\"18446744073709551466\""}},
                 "saved \"StandardCurrency\" is 18446744073709551466: it wrapped"},
        RuleCase{"WrappedBalance",
                 {},
                 {{"StandardCurrency", "\"-9223372036854775658\""}},
                 "saved \"StandardCurrency\" is \"-9223372036854775658\", not a balance"}),
    [](const auto& p) { return std::string(p.param.name); });

namespace {

struct MonkeyOnScreen : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        // mkdtemp replaces the six X in place, so it needs a writable string, which afterwards
        // holds the folder's real name.
        std::string pattern = (fs::temp_directory_path() / "joyride-monkey-screen-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        options.dataDir = dir.string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // The first rule broken over `seconds` of frames, or empty.
    std::string StepAndCheck(tools::Monkey& monkey, float seconds) {
        // Checks after each frame and stops at the first broken rule, so the message tells how
        // things stood in that frame.
        for (float t = 0; t < seconds; t += kDt) {
            engine.Step(kDt);
            if (std::string broken = monkey.Check(); !broken.empty())
                return broken;
        }
        return {};
    }

    fs::path dir;
    engine::HeadlessPlatform platform{kDt};
    // Its dataDir is filled in by SetUp, so a test builds its Monkey in its own body, after that.
    tools::Monkey::Options options;
};

}  // namespace

TEST_F(MonkeyOnScreen, AControlHeldInertOnTopIsReportedOnlyPastAnyTapsSequence) {
    engine::Canvas& canvas = MakeCanvas();
    engine::Button& go = MakeButton(canvas, "Go");
    engine::Button& covered = MakeButton(canvas, "Covered", {400, 0});
    MakeImage(canvas, "Sheet", {400, 0}, {200, 200});  // drawn over "Covered"
    tools::Monkey monkey(engine, platform, options);

    // A sequence that lets go in time is fine; so is a lock on a control no one can see.
    engine::ControlLock sequence({&go, &covered});
    // Held for 20 s and then released, which is still within what the monkey allows.
    sequence.Hold();
    EXPECT_EQ(StepAndCheck(monkey, 20), "");
    engine::ControlLock hidden({&covered});
    // Taken before the first lock is released, so "Covered" stays held throughout, about 60 s by
    // the next check. It goes unreported because the sheet lies over it.
    hidden.Hold();
    sequence.Release();
    EXPECT_EQ(StepAndCheck(monkey, 40), "");

    // A lock no one lets go of leaves the control on top dead.
    engine::ControlLock stuck({&go});
    stuck.Hold();
    const std::string broken = StepAndCheck(monkey, 40);
    // The text ends in the first digit of the time, so any report from 30 to 39 seconds matches,
    // whatever the exact frame.
    EXPECT_NE(broken.find("control \"Go\" shown on top and held inert for 3"), std::string::npos)
        << broken;
}

TEST_F(MonkeyOnScreen, TheFirstSessionDateNeverChangesOnceWritten) {
    tools::Monkey monkey(engine, platform, options);
    engine.prefs().SetString("FirstSessionDate", "2027-01-02T00:00:00Z");
    // This check lets the monkey see the first date; without it the second would be the first one
    // it knows, and no change would be found.
    EXPECT_EQ(monkey.Check(), "");
    engine.prefs().SetString("FirstSessionDate", "2027-01-05T00:00:00Z");
    EXPECT_EQ(monkey.Check(),
              "the first-session date changed from \"2027-01-02T00:00:00Z\" to "
              "\"2027-01-05T00:00:00Z\"");
}
