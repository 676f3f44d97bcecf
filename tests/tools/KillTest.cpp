#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/TempDir.h"

// The autoplay player plays in one data folder and is killed at random moments, over and over.
// After every kill the save must parse, hold only keys of the game's types, and be exactly the
// last or the one-before-last save the killed run began to write (or what it started from): never
// a mix, never older. Nothing may pile up beside it.
//
// `./run soak [KILLS]` runs the long version (JOYRIDE_SOAK_KILLS); the test run does ~50.

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same fingerprint the save store prints in its debug line for each save.
std::string Fingerprint(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

// The fingerprints of the saves a run began, in order, from its log.
std::vector<std::string> SavesBegun(const std::string& log) {
    std::vector<std::string> saves;
    const std::string mark = "prefs.json: saving ";
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const std::string hash = log.substr(at + mark.size(), 16);
        if (hash.size() == 16)  // a line cut off by the kill is not a save begun
            saves.push_back(hash);
    }
    return saves;
}

// What may be wrong with the save's contents: keys the game writes as text are text, every other
// key an integer.
std::string CheckKeys(const json& save) {
    if (!save.is_object())
        return "the save is not an object";
    static const std::set<std::string> kText = {"StandardCurrency", "PremiumCurrency",
                                                "FirstSessionDate"};
    for (const auto& [key, value] : save.items()) {
        const bool text = kText.count(key) != 0;
        if (text ? !value.is_string() : !value.is_number_integer())
            return "\"" + key + "\" holds " + value.dump();
    }
    return "";
}

pid_t Start(const fs::path& data, const fs::path& log, int seed) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string dataDir = data.string();
        const std::string seedText = std::to_string(seed);
        std::freopen(log.c_str(), "w", stdout);
        ::dup2(::fileno(stdout), 2);
        ::execl(JOYRIDE_BINARY, JOYRIDE_BINARY, "--headless", "--autoplay", "--missions", "20",
                "--verbose", "--seed", seedText.c_str(), "--data-dir", dataDir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

TEST(KillTest, TheSaveSurvivesKillsAtRandomMoments) {
    int kills = 50;
    if (const char* soak = std::getenv("JOYRIDE_SOAK_KILLS"))
        kills = std::max(1, std::atoi(soak));
    const testutil::TempDir dir("joyride-kill");
    const fs::path data = dir / "data";
    const fs::path log = dir / "run.log";
    std::mt19937 random(17);
    std::string before;  // the save as the next run finds it
    int lastWins = 0;

    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1));
        const pid_t pid = Start(data, log, k);
        ASSERT_GT(pid, 0);
        // From before the first frame to well into a mission. Every fifth run first waits for a
        // win, however slow the machine, so that the kills also fall among a win's saves and
        // the game gets somewhere.
        if (k % 5 == 4) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (Read(log).find("result=won") == std::string::npos &&
                   std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const int waitMs = std::uniform_int_distribution<int>(0, 700)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        const std::vector<std::string> begun = SavesBegun(Read(log));
        const bool exists = fs::exists(data / "prefs.json");
        const std::string now = exists ? Read(data / "prefs.json") : "";
        std::set<std::string> allowed;
        if (begun.size() < 2)
            allowed.insert(Fingerprint(before));
        for (std::size_t i = begun.size() >= 2 ? begun.size() - 2 : 0; i < begun.size(); ++i)
            allowed.insert(begun[i]);
        if (!exists) {
            ASSERT_TRUE(before.empty()) << "the save went missing";
        } else {
            ASSERT_EQ(allowed.count(Fingerprint(now)), 1u)
                << "the save is neither of the last two written (" << begun.size()
                << " begun in this run)\n"
                << now;
            const json save = json::parse(now, nullptr, false);
            ASSERT_FALSE(save.is_discarded()) << now;
            ASSERT_EQ(CheckKeys(save), "") << now;
            const int wins = save.value("LevelsComplete", 0);
            EXPECT_GE(wins, lastWins) << "an older save came back";
            lastWins = wins;
        }
        // At most the one temporary file of a save cut off before its rename, which the next
        // start removes; nothing set aside, nothing else left behind.
        if (fs::exists(data)) {
            for (const auto& entry : fs::directory_iterator(data)) {
                const std::string name = entry.path().filename().string();
                // The rating dialog keeps its own small file, replaced the same way.
                EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.tmp" ||
                            name == "analytics.jsonl" || name == ".joyride-write-check" ||
                            name == "rating_prompt.json" || name == "rating_prompt.json.tmp")
                    << name;
            }
        }
        before = now;
    }
    // The kills did not stop the game from getting anywhere.
    EXPECT_GT(lastWins, 0);
}

}  // namespace
