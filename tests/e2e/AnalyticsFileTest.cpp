#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
    const fs::path dir = fs::temp_directory_path() / "joyride-analytics-file";
    fs::remove_all(dir);
    fs::create_directories(dir);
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
    fs::remove_all(dir);
}
