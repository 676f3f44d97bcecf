#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int exitCode;
    std::string out;
    std::string err;
};

// The game program over the data folder `data`, its output kept beside it.
GameRun Play(const fs::path& data, const std::string& args) {
    const fs::path out = data.parent_path() / "out.txt";
    const fs::path err = data.parent_path() / "err.txt";
    const std::string cmd = std::string(JOYRIDE_BINARY) + " --headless --autoplay --data-dir " +
                            data.string() + " " + args + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    const auto read = [](const fs::path& f) {
        std::ifstream in(f);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
}

std::vector<nlohmann::json> Events(const fs::path& data) {
    std::vector<nlohmann::json> events;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::json::parse(line));
    return events;
}

nlohmann::json Prefs(const fs::path& data) {
    std::ifstream in(data / "prefs.json");
    return nlohmann::json::parse(in);
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class ServicesRun : public ::testing::Test {
protected:
    const testutil::TempDir dir{"joyride-services-run"};
    const fs::path data = dir / "data";
};

}  // namespace

// The whole offer round over a fresh folder: crew hired, garage video steps bought, a briefcase
// and a multiplier taken, each paid video with one "RV Start" followed by its one "RV End".
TEST_F(ServicesRun, TakingEveryVideoOverTwelveMissionsPaysEachOnce) {
    const GameRun r = Play(data, "--autoplay-videos --missions 12 --seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.out, "result=won"), 12) << r.out;

    std::map<std::string, int> paid;
    std::string open;  // the placement of the video on screen
    for (const nlohmann::json& e : Events(data)) {
        const std::string name = e["event"];
        if (name != "RV Start" && name != "RV End")
            continue;
        const std::string placement = e["params"]["Placement"];
        if (name == "RV Start") {
            EXPECT_EQ(open, "") << "a video started while " << open << " was on";
            open = placement;
        } else {
            EXPECT_EQ(open, placement) << "an end without its start";
            open.clear();
            ++paid[placement];
        }
    }
    EXPECT_EQ(open, "");
    EXPECT_GE(paid["CrewUpgrade"], 1);
    EXPECT_GE(paid["Decor_Upgrade"] + paid["Furniture_Upgrade"] + paid["Tools_Upgrade"], 1);
    EXPECT_GE(paid["CashBriefcase"], 1);
    EXPECT_GE(paid["MultiplyCash"], 1);
    EXPECT_GE(paid["FillProgress"], 1);
    const nlohmann::json prefs = Prefs(data);
    EXPECT_EQ(prefs.value("CrewMates", 0), paid["CrewUpgrade"]);
    EXPECT_EQ(prefs.value("ConsentDialogDisplayed", 0), 1);
    // The rating dialog came and was put off: its own file, not a preference.
    EXPECT_TRUE(fs::exists(data / "rating_prompt.json"));
}

// Consent counts from the start after the answer: the refusing run still sends the events of
// its own start; the next one sends none, is never shown a video, and plays to the end.
TEST_F(ServicesRun, ARefusalStoredInOneRunSilencesTheNext) {
    const GameRun first = Play(data, "--autoplay-consent refuse --autoplay-videos --missions 1");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const nlohmann::json prefs = Prefs(data);
    EXPECT_EQ(prefs.value("AnalyticsConsent", -1), 0);
    EXPECT_EQ(prefs.value("AdvertisingConsent", -1), 0);
    EXPECT_EQ(prefs.value("ConsentDialogDisplayed", -1), 1);
    const std::size_t before = Events(data).size();
    EXPECT_GT(before, 0u);

    const GameRun second = Play(data, "--autoplay-consent refuse --autoplay-videos --missions 3");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Count(second.out, "result=won"), 3) << second.out;
    EXPECT_EQ(Events(data).size(), before) << "no event after the refusal took effect";
    EXPECT_EQ(Prefs(data).value("CrewMates", 0), 0) << "no video was ever shown";
}

// The data folder's remote_config.json sets "ab_config": the run plays mission group B.
TEST_F(ServicesRun, RemoteConfigInTheDataFolderChoosesGroupB) {
    const GameRun a = Play(data, "--missions 1");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_NE(a.out.find("mission 1: car=Hatchback breakIn=SlimJim"), std::string::npos) << a.out;

    const fs::path other = dir / "b";
    fs::create_directories(other);
    std::ofstream(other / "remote_config.json") << R"({"ab_config": "1"})";
    const GameRun b = Play(other, "--missions 1");
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_NE(b.out.find("mission 1: car=Hatchback breakIn=breakWindow"), std::string::npos)
        << b.out;
}
