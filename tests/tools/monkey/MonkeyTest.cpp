#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "tools/monkey/Monkey.h"

namespace fs = std::filesystem;

// The monkey's rules, each shown broken by what a faulty game would leave behind.
namespace {

struct RuleCase {
    const char* name;
    std::vector<std::string> events;  // analytics, in order
    std::vector<std::pair<std::string, std::string>> prefs;
    const char* broken;  // empty: every rule kept
};

class MonkeyRules : public ::testing::TestWithParam<RuleCase> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "joyride-monkey-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

}  // namespace

TEST_P(MonkeyRules, NameTheBrokenRule) {
    const RuleCase& c = GetParam();
    engine::Engine engine(engine::Engine::Options{});
    engine::HeadlessPlatform platform(1.0f / 60);
    tools::Monkey::Options options;
    options.dataDir = dir.string();
    tools::Monkey monkey(engine, platform, options);
    std::string broken;
    std::ofstream log(dir / "analytics.jsonl");
    // One event a frame, read back as they are appended.
    for (const std::string& event : c.events) {
        log << "{\"event\":\"" << event << "\",\"params\":{}}\n" << std::flush;
        if (broken.empty())
            broken = monkey.Check();
    }
    for (const auto& [key, value] : c.prefs) {
        if (value.front() == '"')
            engine.prefs().SetString(key, value.substr(1, value.size() - 2));
        else
            engine.prefs().SetInt(key, std::stoi(value));
    }
    if (broken.empty())
        broken = monkey.Check();
    EXPECT_EQ(broken, c.broken);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MonkeyRules,
    ::testing::Values(RuleCase{"AWinAndALoss",
                               {"Level Started", "Phase-Door", "Level Complete", "Level Started",
                                "Level Failed", "Level Started"},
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
                               "saved \"LevelsComplete\" is negative"},
                      RuleCase{
                          "WrappedBalance",
                          {},
                          {{"StandardCurrency", "\"-9223372036854775658\""}},
                          "saved \"StandardCurrency\" is \"-9223372036854775658\", not a balance"}),
    [](const auto& p) { return std::string(p.param.name); });
