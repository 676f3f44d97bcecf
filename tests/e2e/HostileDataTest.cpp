/*
 * Runs the real game binary as a child process against folders and files spoiled beforehand, then
 * judges it from outside by its exit code, its stderr text and the files it leaves. The fixture
 * gives each test its own temporary directory, and Run turns one launch into an Outcome. Tests
 * that loop over cases share that directory, so they must empty the folders they reuse before each
 * launch. The expected codes are 0 for a run that played, 2 for a refused start and 3 for a save
 * that failed later.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "common/ScreenPixels.h"
#include "common/TempDir.h"

// Hand-edited saves, broken data assets and data folders the game cannot use: each gets its one
// clear outcome, and no saved data is lost.

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
    // -1 when the command did not exit normally, which matches none of the codes the tests expect.
    int exitCode;
    std::string err;
};

// Binary mode keeps the bytes exact for comparing saves. A file that cannot be opened reads as an
// empty string, which json::parse then rejects by throwing.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts newline characters, so an unfinished last line is left out: "a\nb" gives 1.
int Lines(const std::string& text) {
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

class HostileData : public ::testing::Test {
protected:
    // Must stay declared before `data`, whose initializer uses it.
    testutil::TempDir dir{"joyride-hostile"};
    fs::path data = dir / "data";

    void SetUp() override { fs::create_directories(data); }

    // Runs the game; `asUser` runs it as an ordinary user when the tests run as root, whom
    // permission bits do not stop.
    Outcome Run(const std::string& args, bool asUser = false) const {
        std::string prefix;
        // Root reads and writes whatever the permission bits say, so the refusals could not be
        // provoked without dropping to another uid. That user must still be able to enter the
        // temporary directory, hence the read and execute bits for group and others.
        if (asUser && ::geteuid() == 0) {
            prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
            fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
        }
        // Kept beside the data folder, not in it, so that it never shows in a listing of that
        // folder. The calling shell opens it before setpriv drops the rights, so the other user
        // needs no write access here.
        const fs::path errFile = dir / "stderr.txt";
        const std::string cmd =
            prefix + JOYRIDE_BINARY + " " + args + " >/dev/null 2>" + errFile.string();
        const int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(errFile)};
    }

    // The frame limit ends the run without anyone having to quit it.
    std::string DataArgs() const { return "--headless --frames 400 --data-dir " + data.string(); }

    // A copy of the shipped data assets with one of them changed.
    fs::path ContentWith(const char* file, const std::function<void(json&)>& change) const {
        const fs::path content = dir / "content";
        // Without an overwrite option the copy throws when a file is already there, so a caller
        // that loops has to remove the content folder first.
        fs::copy(fs::path(JOYRIDE_SOURCE_DIR) / "content/data", content);
        json asset = json::parse(Read(content / file));
        change(asset);
        // The temporary stream closes at the end of this statement, so the asset is complete on
        // disk before the game is started on it.
        std::ofstream(content / file) << asset.dump(2);
        return content;
    }
};

struct RefusedStart {
    const char* name;
    // Called with an existing, empty data folder that everyone may write to; it makes the one
    // defect of its case.
    std::function<void(const fs::path& data)> prepare;
    bool asUser;
    const char* message;
};

// Each of these stops the start with one line naming the folder or file and the reason, exit 2,
// and touches nothing in the data folder.
TEST_F(HostileData, AFolderOrSaveOutOfReachStopsTheStartTouchingNothing) {
    const RefusedStart cases[] = {
        {"data folder is a file",
         [](const fs::path& d) {
             // Plain remove takes a folder only when it is empty, which the loop below sees to.
             fs::remove(d);
             std::ofstream(d) << "not a folder";
         },
         false, "data: is not a folder"},
        {"prefs.json is a folder",
         [](const fs::path& d) { fs::create_directories(d / "prefs.json" / "inside"); }, false,
         "prefs.json: is a folder; nothing was changed"},
        {"prefs.json cannot be read",
         [](const fs::path& d) {
             std::ofstream(d / "prefs.json") << R"({"LevelsComplete": 12})";
             fs::permissions(d / "prefs.json", fs::perms::owner_write);
         },
         true, "prefs.json: Permission denied; nothing was changed"},
        {"data folder is read-only",
         [](const fs::path& d) {
             // The save is written first, since an ordinary user could no longer create it once
             // the folder has lost its write bit.
             std::ofstream(d / "prefs.json") << R"({"LevelsComplete": 12})";
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
         },
         true, "data: cannot be written (Permission denied)"},
    };
    for (const RefusedStart& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens up whatever the previous case left, so that it can be deleted. The same bits are
        // set again on the new folder because creation is subject to the umask, and the case run
        // as another user must fail on its own defect alone.
        fs::permissions(data, fs::perms::owner_all | fs::perms::others_all);
        fs::remove_all(data);
        fs::create_directories(data);
        fs::permissions(data, fs::perms::owner_all | fs::perms::others_all);
        c.prepare(data);
        // A listing of paths, without contents; the save's text is compared separately below. It
        // stays empty when the data path is a file.
        std::string before;
        if (fs::is_directory(data))
            for (const auto& entry : fs::recursive_directory_iterator(data))
                before += entry.path().string() + "\n";
        const Outcome r = Run(DataArgs(), c.asUser);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        std::string after;
        if (fs::is_directory(data))
            for (const auto& entry : fs::recursive_directory_iterator(data))
                after += entry.path().string() + "\n";
        EXPECT_EQ(before, after);
        // The rights come back before the save is read, as two of the cases took them away from
        // the test too.
        fs::permissions(data, fs::perms::owner_all | fs::perms::others_all);
        if (fs::is_regular_file(data / "prefs.json")) {
            fs::permissions(data / "prefs.json", fs::perms::owner_all);
            EXPECT_EQ(Read(data / "prefs.json"), R"({"LevelsComplete": 12})");
        }
    }
}

// The blocked temporary name does not stop the start, only the saving, hence 3 and not the 2 of a
// refused start. The inner folder keeps a plain remove from clearing the obstacle.
TEST_F(HostileData, ASaveThatFailsLaterEndsTheRunWithExitThreeNamingIt) {
    // Nothing can be written where the save's temporary file goes.
    fs::create_directories(data / "prefs.json.tmp" / "inside");
    const Outcome r = Run(DataArgs());
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("prefs.json could not be saved (open: Is a directory)"), std::string::npos)
        << r.err;
}

// In a window the player sees it too: a red line over the top of every screen while saving fails.
TEST_F(HostileData, AFailingSaveShowsANoticeInTheWindow) {
    const fs::path png = dir / "notice.png";
    // Both runs write the same picture file, so its pixels are loaded before the next run replaces
    // it.
    const auto shoot = [&](const fs::path& folder) {
        const Outcome r = Run("--screenshot " + png.string() +
                              " --frames 300 --size 270x480 "
                              "--data-dir " +
                              folder.string());
        return std::pair{r, LoadPixels(png)};
    };
    // This folder is not created beforehand: a missing data folder is no error, and the run ends
    // with 0.
    const auto [fine, clean] = shoot(dir / "fine");
    ASSERT_EQ(fine.exitCode, 0) << fine.err;
    fs::create_directories(data / "prefs.json.tmp" / "inside");
    const auto [failed, notice] = shoot(data);
    EXPECT_EQ(failed.exitCode, 3) << failed.err;
    ASSERT_EQ(notice.width, 270);
    const engine::Color top = notice.Mean(30, notice.height - 10, 1);
    // The notice's deep alarm red across the top.
    EXPECT_GT(top.r, 0.7f);
    EXPECT_LT(top.g, 0.3f);
    // The same spot without the notice must not be as red, or the check above could pass on the
    // screen's own colours.
    const engine::Color before = clean.Mean(30, clean.height - 10, 1);
    EXPECT_LT(before.r, 0.6f);
}

struct BadContent {
    const char* file;
    std::function<void(json&)> change;
    // The start of the whole stderr text, unlike the substring in RefusedStart.
    const char* message;
};

TEST_F(HostileData, ContentErrorsNameTheFileAndFieldAndExitTwo) {
    const BadContent cases[] = {
        {"car_details.json", [](json& j) { j.erase("Hatchback"); },
         "joyride: car_details.json: Hatchback: missing"},
        {"missions_a.json", [](json& j) { j["carLevels"][2]["car1"]["carColorIndex"] = 99; },
         "joyride: missions_a.json: carLevels[2].car1.carColorIndex: 99 is not a colour of "},
        {"car_details.json",
         [](json& j) { j["Sedan"]["CarInfoName"] = j["Hatchback"]["CarInfoName"]; },
         "joyride: car_details.json: Sedan.CarInfoName: \"Pipit\" is already the name of "
         "Hatchback"},
        {"missions_b.json",
         [](json& j) {
             j["carLevels"][2]["IgnitionStep"] = 3;
             j["carLevels"][2]["ringHackPuzzle"] = 1;
         },
         "joyride: missions_b.json: carLevels[2].ringHackPuzzle: 1 (Easy) is not a ring hack the "
         "phone can finish (its 4 rings and 4 key positions finish 2 (Medium), 3 (Hard))"},
        {"unlocks.json", [](json& j) { j["unlocks"][0]["progNeeded"] = json::parse("1e300"); },
         "joyride: unlocks.json: unlocks[0].progNeeded: 1e+300 is not a positive integer"},
    };
    for (const BadContent& c : cases) {
        SCOPED_TRACE(c.message);
        // Clears the previous case's change, so each launch meets a single broken asset.
        fs::remove_all(dir / "content");
        const fs::path content = ContentWith(c.file, c.change);
        const Outcome r = Run(DataArgs() + " --content-dir " + content.string());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        // Searching backwards from position 0 can match only at position 0, which makes this a
        // "starts with" test.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    }
    // Reuses the folder of the last case. 1e400 is beyond the largest double, about 1.8e308, and
    // the reported column 16 is where that number begins: the brace, the 11 characters of the
    // quoted key, the colon, the space and the bracket fill columns 1 to 15.
    std::ofstream(dir / "content" / "missions_b.json") << R"({"carLevels": [1e400]})";
    const Outcome r = Run(DataArgs() + " --content-dir " + (dir / "content").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("missions_b.json: not valid JSON (line 1, column 16: number overflow"),
              std::string::npos)
        << r.err;
}

// Values at the edges of their range play on: nothing wraps, nothing is stuck, and each odd
// value is reported with its key.
TEST_F(HostileData, ValuesAtTheEdgesPlayOnWithoutWrapping) {
    // One more on top of INT_MAX would wrap to a negative number, and the currency is the largest
    // 64-bit value, held as text. Decor_Count has the wrong type instead of an extreme value.
    std::ofstream(data / "prefs.json") << json{
        {"CurrentLvl", -4},         {"LevelsComplete", INT_MAX},
        {"CurProg", INT_MAX},       {"NextUnlockIndx", INT_MAX},
        {"CompletedPips", INT_MAX}, {"StandardCurrency", "9223372036854775807"},
        {"Decor_Count", "7"}}.dump();
    // A whole mission is played so that progress and rewards are really added to these values.
    const Outcome r =
        Run("--headless --autoplay --missions 1 --seed 4 --data-dir " + data.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("CurrentLvl is -4"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\"StandardCurrency\" 9223372036854775807 + "), std::string::npos);
    EXPECT_NE(r.err.find("\"Decor_Count\" is the text \"7\""), std::string::npos);
    const json saved = json::parse(Read(data / "prefs.json"));
    EXPECT_EQ(saved["CurrentLvl"], 1);
    EXPECT_EQ(saved["LevelsComplete"], INT_MAX);
    EXPECT_EQ(saved["StandardCurrency"], "9223372036854775807");
    EXPECT_EQ(saved["Decor_Count"], 7);
    // Sweeps up the counters not named above: a wrapped one would show as negative. Values stored
    // as text are passed over.
    for (const auto& [key, value] : saved.items()) {
        if (value.is_number_integer()) {
            EXPECT_GE(value.get<long long>(), 0) << key;
        }
    }
}

TEST_F(HostileData, ASaveBeyondReadingIsSetAsideAndTheGameStartsFresh) {
    // A number no double can hold, arrays nested 70000 deep, and a string of 2u << 20 = 2097152
    // characters.
    const std::string cases[] = {
        R"({"LevelsComplete": 1e400})",
        "{\"a\": " + std::string(70000, '[') + std::string(70000, ']') + "}",
        "{\"a\": \"" + std::string(2u << 20, 'x') + "\"}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 30));
        // Also removes the set-aside copy of the previous case, which could otherwise be mistaken
        // for this one's.
        fs::remove_all(data);
        fs::create_directories(data);
        std::ofstream(data / "prefs.json") << text;
        const Outcome r = Run(DataArgs());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("prefs.json.unreadable"), std::string::npos) << r.err;
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
        EXPECT_TRUE(Read(data / "prefs.json.unreadable") == text);
        EXPECT_TRUE(json::parse(Read(data / "prefs.json")).is_object());
    }
}

// Renaming a finished temporary file over the link would replace the link itself and leave the
// target stale. The link must survive, and the target's count going from 5 to 6 shows that the
// save was both read and written through it.
TEST_F(HostileData, ASymlinkedSaveIsWrittenAtItsTarget) {
    fs::create_directories(dir / "kept");
    std::ofstream(dir / "kept" / "save.json") << R"({"LevelsComplete": 5})";
    fs::create_symlink(dir / "kept" / "save.json", data / "prefs.json");
    const Outcome r =
        Run("--headless --autoplay --missions 1 --seed 4 --data-dir " + data.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(data / "prefs.json"));
    EXPECT_EQ(json::parse(Read(dir / "kept" / "save.json"))["LevelsComplete"], 6);
}

}  // namespace
