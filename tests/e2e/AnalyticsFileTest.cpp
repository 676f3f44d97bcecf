#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Every line of analytics.jsonl is one event object of the five fields, typed as the game sent
// them.
std::vector<nlohmann::json> ReadEvents(const fs::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        SCOPED_TRACE("line " + std::to_string(n) + ": " + line);
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(event.is_object());
        if (!event.is_object())
            continue;
        EXPECT_TRUE(event.value("event", nlohmann::json()).is_string());
        EXPECT_TRUE(event.value("params", nlohmann::json()).is_object());
        EXPECT_TRUE(event.value("frame", nlohmann::json()).is_number_integer());
        EXPECT_TRUE(event.value("time", nlohmann::json()).is_number());
        EXPECT_EQ(event.value("version", nlohmann::json()), JOYRIDE_VERSION);
        EXPECT_EQ(event.size(), 5u);
        events.push_back(event);
    }
    return events;
}

}  // namespace

TEST(AnalyticsFile, AHeadlessRunAppendsToTheLogOfEarlierRuns) {
    const testutil::TempDir scratch("joyride-analytics-file");
    const fs::path& dir = scratch.path();
    // A line of an earlier run, in the file's own format.
    const std::string earlier =
        R"({"event":"Level Started","params":{"Level":2,"win":true,"Name":"Van"},"frame":9,"time":0.15,"version":")" JOYRIDE_VERSION
        R"("})";
    std::ofstream(dir / "analytics.jsonl") << earlier << '\n';

    const std::string cmd = std::string(JOYRIDE_BINARY) + " --headless --data-dir " + dir.string() +
                            " --seed 2 --frames 300 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    const std::vector<nlohmann::json> events = ReadEvents(dir / "analytics.jsonl");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), nlohmann::json::parse(earlier));
    const nlohmann::json& params = events.front()["params"];
    EXPECT_TRUE(params["Level"].is_number_integer());
    EXPECT_TRUE(params["win"].is_boolean());
    EXPECT_TRUE(params["Name"].is_string());
}

// A run killed in the middle of a line leaves a fragment: the next run ends it first, so the
// fragment stays one bad line of its own and every event after it reads.
TEST(AnalyticsFile, ATornLastLineStaysOnItsOwnLine) {
    const testutil::TempDir dir("joyride-analytics-torn");
    const std::string whole = R"({"event":"Level Started","params":{},"frame":9,"time":0.15})";
    const std::string torn = R"({"event":"Level Compl)";
    std::ofstream(dir / "analytics.jsonl") << whole << '\n' << torn;

    const std::string cmd = std::string(JOYRIDE_BINARY) + " --headless --autoplay --data-dir " +
                            dir.path().string() + " --seed 2 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::ifstream in(dir / "analytics.jsonl");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], whole);
    EXPECT_EQ(lines[1], torn);
    for (std::size_t i = 2; i < lines.size(); ++i)
        EXPECT_FALSE(nlohmann::json::parse(lines[i], nullptr, false).is_discarded()) << lines[i];
}

// The log is bounded: a file past its limit is kept as analytics.jsonl.1 and a new one begun.
TEST(AnalyticsFile, AFullLogMovesAsideForANewOne) {
    const testutil::TempDir dir("joyride-analytics-rotate");
    const std::string old =
        R"({"event":"Old","params":{},"frame":1,"time":0.0})" + std::string("\n");
    {
        std::ofstream out(dir / "analytics.jsonl");
        for (std::size_t written = 0; written <= (8u << 20); written += old.size())
            out << old;
    }
    const auto oldSize = fs::file_size(dir / "analytics.jsonl");
    const std::string cmd = std::string(JOYRIDE_BINARY) + " --headless --autoplay --data-dir " +
                            dir.path().string() + " --seed 2 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(fs::file_size(dir / "analytics.jsonl.1"), oldSize);
    const std::vector<nlohmann::json> events = ReadEvents(dir / "analytics.jsonl");
    ASSERT_FALSE(events.empty());
    EXPECT_NE(events.front()["event"], "Old");
}
