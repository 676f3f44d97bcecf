/*
 * Tests a store of integer and string preferences against real files on disk. Each test gets an
 * empty folder, prepares raw files or drives a FilePrefs, then checks the raw bytes or opens a
 * second store on the same folder, as a restart of the program would. Loading happens in the
 * constructor and writing in Save, which goes through prefs.json.tmp and a rename; a file that
 * cannot be parsed is moved to prefs.json.unreadable. A LogCapture has to exist before the store
 * whose loading messages it should see.
 */
#include "engine/prefs/FilePrefs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FilePrefsTest : public testing::Test {
protected:
    // The test name and process id keep tests running at the same time in separate folders.
    // Removing the folder first clears what a crashed run with the same id may have left.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(testing::TempDir()) /
                 (std::string("joyride_prefs_") + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Path(const std::string& name) const { return folder / name; }

    // The temporary stream closes at the end of the statement, so the file is complete before a
    // store opens it. Binary mode keeps the bytes as given.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    // A missing file reads as an empty string, so absence has to be checked with Exists.
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool Exists(const std::string& name) const { return fs::exists(Path(name)); }

    fs::path folder;
    Log log{false};
};

TEST_F(FilePrefsTest, ValuesSurviveASaveAndReload) {
    {
        FilePrefs prefs(folder, log);
        prefs.SetInt("CurrentLvl", 12);
        prefs.SetInt("Low", INT_MIN);
        prefs.SetInt("High", INT_MAX);
        prefs.SetString("Name", "Zoë \"the wheel\"\n");
        // An empty string is a stored value: after the reload HasKey must still find it.
        prefs.SetString("Empty", "");
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.IsDirty());
    }
    LogCapture capture(log);
    FilePrefs prefs(folder, log);
    EXPECT_EQ(12, prefs.GetInt("CurrentLvl"));
    EXPECT_EQ(INT_MIN, prefs.GetInt("Low"));
    EXPECT_EQ(INT_MAX, prefs.GetInt("High"));
    EXPECT_EQ("Zoë \"the wheel\"\n", prefs.GetString("Name"));
    EXPECT_TRUE(prefs.HasKey("Empty"));
    // The key holds an integer, so asking for a string gives the caller's default, not "12".
    EXPECT_EQ("x", prefs.GetString("CurrentLvl", "x"));
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(FilePrefsTest, WritesSortedStableJson) {
    FilePrefs prefs(folder, log);
    prefs.SetString("b", "two");
    prefs.SetInt("c", -3);
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    // The keys were set as b, c, a and come out sorted, so equal contents give equal bytes
    // whatever the order of the calls.
    EXPECT_EQ("{\n  \"a\": 1,\n  \"b\": \"two\",\n  \"c\": -3\n}\n", Read("prefs.json"));
    EXPECT_FALSE(Exists("prefs.json.tmp"));
}

TEST_F(FilePrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    FilePrefs prefs(folder, log);
    // With nothing to write, Save succeeds and does not even create the file.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(Exists("prefs.json"));
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    // With the file gone, a needless write would show by bringing it back. Setting the value it
    // already has must not mark the store as changed.
    fs::remove(Path("prefs.json"));
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(Exists("prefs.json"));
}

TEST_F(FilePrefsTest, MissingFileIsAFreshInstall) {
    LogCapture capture(log);
    // Neither folder level exists yet; opening stays silent, and the first save creates both.
    FilePrefs prefs(folder / "not" / "yet", log);
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(capture.Lines().empty());
    prefs.SetInt("a", 5);
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(fs::exists(folder / "not" / "yet" / "prefs.json"));
}

TEST_F(FilePrefsTest, CrashBeforeRenameKeepsTheLastCompleteSave) {
    {
        FilePrefs prefs(folder, log);
        prefs.SetInt("Cash", 100);
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("Cash", 250);
        // Save now writes the temp file and stops short of the rename, leaving the folder as a
        // crash at that moment would.
        prefs.StopBeforeRenameForTesting(true);
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(prefs.IsDirty());
    }
    ASSERT_TRUE(Exists("prefs.json.tmp"));
    EXPECT_NE(std::string::npos, Read("prefs.json.tmp").find("250"));

    LogCapture capture(log);
    FilePrefs prefs(folder, log);
    // Only the rename makes a save count: the complete temp file with 250 is deleted, not adopted.
    EXPECT_EQ(100, prefs.GetInt("Cash"));
    EXPECT_FALSE(Exists("prefs.json.tmp"));
    EXPECT_EQ(0, capture.Count(Log::Level::Warning));
}

TEST_F(FilePrefsTest, HalfWrittenTempFileIsIgnored) {
    Write("prefs.json", "{\"Cash\": 100}");
    // Cut off in the middle of the object. It must go without being set aside, as prefs.json
    // itself is intact.
    Write("prefs.json.tmp", "{\"Cash\": 9");
    FilePrefs prefs(folder, log);
    EXPECT_EQ(100, prefs.GetInt("Cash"));
    EXPECT_FALSE(Exists("prefs.json.tmp"));
    EXPECT_FALSE(Exists("prefs.json.unreadable"));
}

TEST_F(FilePrefsTest, UnreadableFileIsSetAsideNotOverwritten) {
    // Each text is paired with a fragment its warning must contain. The last one is just over the
    // size limit: the key, quotes and braces add 11 bytes to the 1048576 of the value.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"not json at all", "not valid JSON"},
        {"", "not valid JSON"},
        {"{\"Cash\": 10", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {"42", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        // Values no store could hold: each would end the program if it got through.
        {"{\"Cash\": 1e400}", "number overflow"},
        {"{\"Deep\": " + std::string(70000, '[') + std::string(70000, ']') + "}",
         "nested deeper than 64"},
        {"{\"Big\": \"" + std::string(FilePrefs::kMaxFileBytes, 'x') + "\"}",
         "is larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters, as the largest case is over a megabyte.
        SCOPED_TRACE(c.text.substr(0, 40));
        // A fresh folder for each case: an earlier .unreadable file would push the next one to a
        // numbered name.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write("prefs.json", c.text);

        LogCapture capture(log);
        FilePrefs prefs(folder, log);
        EXPECT_FALSE(prefs.HasKey("Cash"));
        EXPECT_TRUE(capture.Contains(Log::Level::Warning, "prefs.json: "));
        EXPECT_TRUE(capture.Contains(Log::Level::Warning, c.reason));
        EXPECT_TRUE(capture.Contains(Log::Level::Warning, "prefs.json.unreadable"));
        EXPECT_EQ(1, capture.Count(Log::Level::Warning));
        for (const LogCapture::Line& line : capture.Lines()) {
            // The warning must stay one short line even when the file is huge or the parser's
            // message is long.
            EXPECT_EQ(line.text.find('\n'), std::string::npos);
            EXPECT_LT(line.text.size(), 400u);
        }
        // Compared inside EXPECT_TRUE so that a mismatch does not print a megabyte of text, as
        // EXPECT_EQ would.
        EXPECT_TRUE(c.text == Read("prefs.json.unreadable"));

        prefs.SetInt("Cash", 1);
        ASSERT_TRUE(prefs.Save());
        EXPECT_TRUE(c.text == Read("prefs.json.unreadable"));
        EXPECT_EQ(1, FilePrefs(folder, log).GetInt("Cash"));
    }
}

TEST_F(FilePrefsTest, SetAsideTakesTheNextFreeName) {
    Write("prefs.json.unreadable", "older");
    Write("prefs.json.unreadable.1", "old");
    Write("prefs.json", "garbage");
    FilePrefs prefs(folder, log);
    EXPECT_EQ("older", Read("prefs.json.unreadable"));
    EXPECT_EQ("old", Read("prefs.json.unreadable.1"));
    // The plain name and .1 are taken, so the file goes to .2 and neither older copy is
    // overwritten.
    EXPECT_EQ("garbage", Read("prefs.json.unreadable.2"));
}

TEST_F(FilePrefsTest, WrongTypedValuesAreDroppedAndTheOriginalKept) {
    const std::string original = R"({
  "CurrentLvl": 1.5,
  "Coins": 120,
  "Name": "Ace",
  "List": [1, 2],
  "Nothing": null,
  "Flag": true,
  "Big": 4294967296,
  "Small": -2147483649,
  "Min": -2147483648
})";
    Write("prefs.json", original);
    LogCapture capture(log);
    FilePrefs prefs(folder, log);

    EXPECT_EQ(120, prefs.GetInt("Coins"));
    EXPECT_EQ("Ace", prefs.GetString("Name"));
    EXPECT_EQ(INT_MIN, prefs.GetInt("Min"));
    for (const char* key : {"CurrentLvl", "List", "Nothing", "Flag", "Big", "Small"}) {
        // "Big" is 2 to the power of 32, and "Small" is one below INT_MIN; "Min", exactly INT_MIN,
        // was kept above.
        EXPECT_FALSE(prefs.HasKey(key)) << key;
        EXPECT_TRUE(
            capture.Contains(Log::Level::Warning, std::string("prefs.json: \"") + key + "\": "))
            << key;
    }
    EXPECT_TRUE(capture.Contains("prefs.json: \"CurrentLvl\": 1.5 is not an integer or a string"));
    EXPECT_TRUE(capture.Contains("\"Big\": 4294967296 is outside the 32-bit integer range"));
    // Dropping values does not count as a change, so merely opening the store leaves the original
    // file as it was.
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(original, Read("prefs.json"));
    EXPECT_FALSE(Exists("prefs.json.unreadable"));

    prefs.SetInt("Coins", 130);
    ASSERT_TRUE(prefs.Save());
    // The first real save would lose the dropped values, so it copies the original aside before
    // writing the three that survived.
    EXPECT_EQ(original, Read("prefs.json.unreadable"));
    EXPECT_EQ("{\n  \"Coins\": 130,\n  \"Min\": -2147483648,\n  \"Name\": \"Ace\"\n}\n",
              Read("prefs.json"));

    // Only the first save copies the original.
    prefs.SetInt("Coins", 140);
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(Exists("prefs.json.unreadable.1"));
}

TEST_F(FilePrefsTest, FailedSaveReportsOnceAndStaysDirty) {
    // A regular file in place of the folder makes creating it fail even for root, which permission
    // bits would not.
    Write("blocker", "a file where the folder should be");
    LogCapture capture(log);
    FilePrefs prefs(folder / "blocker", log);
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.Save());
    prefs.SetInt("a", 2);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.IsDirty());
    // Two failed saves, one error: a save that keeps failing must not fill the log.
    EXPECT_EQ(1, capture.Count(Log::Level::Error));
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "prefs.json: cannot save"));
}

// Out of reach is not broken: the file is neither set aside nor overwritten, and the store says
// why it cannot save.
TEST_F(FilePrefsTest, AFileInTheWayIsLeftAloneAndNeverSaved) {
    // The inner folder lets the test see that what is in the way keeps its contents.
    fs::create_directories(Path("prefs.json") / "inside");
    LogCapture capture(log);
    FilePrefs prefs(folder, log);
    EXPECT_EQ(prefs.openError(), (folder / "prefs.json").string() + ": is a folder");
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.saveError().empty());
    EXPECT_TRUE(fs::is_directory(Path("prefs.json") / "inside"));
    EXPECT_FALSE(Exists("prefs.json.unreadable"));
}

TEST_F(FilePrefsTest, AFileWithoutReadPermissionIsNotTreatedAsCorrupt) {
    const std::string original = "{\"CurrentLvl\": 7}";
    Write("prefs.json", original);
    fs::permissions(Path("prefs.json"), fs::perms::none);
    // Permission bits do not stop root: look from an ordinary user's side in a child process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. Exit
        // code 10 means the rights could not be dropped, 11 that the store misbehaved. Leaving by
        // _exit skips the child's copy of TearDown, which would delete the folder under the
        // parent.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        Log quiet(false);
        FilePrefs prefs(folder, quiet);
        // Without a change Save would succeed with nothing to do, and the refusal below would not
        // be tested.
        prefs.SetInt("CurrentLvl", 0);
        const bool refused = !prefs.openError().empty() &&
                             prefs.openError().find("Permission denied") != std::string::npos &&
                             !prefs.Save() && !fs::exists(Path("prefs.json.unreadable"));
        ::_exit(refused ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    // An ordinary user needs the read permission back before the contents can be compared.
    fs::permissions(Path("prefs.json"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(original, Read("prefs.json"));
}

TEST_F(FilePrefsTest, ASymlinkedFileIsReplacedAtItsTarget) {
    fs::create_directories(Path("elsewhere"));
    std::ofstream(Path("elsewhere") / "real.json") << "{\"Cash\": 5}";
    // The link's target is relative, so it has to be resolved against the link's own folder, not
    // the working directory.
    fs::create_symlink(fs::path("elsewhere") / "real.json", Path("prefs.json"));
    FilePrefs prefs(folder, log);
    EXPECT_EQ(5, prefs.GetInt("Cash"));
    prefs.SetInt("Cash", 6);
    ASSERT_TRUE(prefs.Save());
    // Renaming a temp file over prefs.json would have turned the link into a plain file and left
    // the target at 5.
    EXPECT_TRUE(fs::is_symlink(Path("prefs.json")));
    EXPECT_EQ(6, FilePrefs(folder, log).GetInt("Cash"));
    std::ifstream in(Path("elsewhere") / "real.json");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("6"), std::string::npos);
    EXPECT_FALSE(fs::exists(Path("elsewhere") / "real.json.tmp"));
}

TEST_F(FilePrefsTest, EverySaveNamesItsFingerprintInTheDebugLog) {
    LogCapture capture(log);
    FilePrefs prefs(folder, log);
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    // A different value is needed here, since an unchanged store writes nothing and would log no
    // second line.
    prefs.SetInt("a", 2);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(2, capture.Count(Log::Level::Debug));
    EXPECT_TRUE(capture.Contains(Log::Level::Debug, "prefs.json: saving "));
}

}  // namespace
}  // namespace engine
