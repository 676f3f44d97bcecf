/*
 * Checks that JSON parsing and file reading turn bad input into a short, exact report instead of a
 * crash or a hang. ParseJson has to name the line, column and reason, ShortText and ShortJson cut
 * what is shown in messages, and ReadFileText gives a status for whatever stands at a path.
 */
#include "engine/base/JsonFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

TEST(JsonFile, HostileTextFailsWithAPlaceAndAReason) {
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    // Lines and columns count from 1, and a number is reported at its first character. In the
    // fourth case the prefix takes 5 columns and opens one level, so level 65 is the 64th added
    // brace, at column 5 + 64 = 69.
    const struct {
        std::string text;
        std::size_t line, column;
        const char* reason;
    } cases[] = {
        {"{\"a\": 1e400}", 1, 7, "number overflow"},
        {"{\n \"a\": [1,\n -1e99999]}", 3, 2, "number overflow"},
        {deep, 1, 65, "nested deeper than 64"},
        {"{\"a\":" + std::string(65, '{'), 1, 69, "nested deeper than 64"},
        {"{\"a\": }", 1, 7, "syntax error"},
        {"", 1, 1, "syntax error"},
        {"\"\xff\"", 1, 2, "syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ShortText(c.text));
        Json out = "untouched";
        JsonError error;
        EXPECT_FALSE(ParseJson(c.text, out, error));
        // A failed parse must leave the caller's value as it was.
        EXPECT_EQ(out, "untouched");
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
        EXPECT_EQ(error.reason.find('\n'), std::string::npos);
        EXPECT_LE(error.reason.size(), 2 * kMaxShownChars + 3);
    }
}

TEST(JsonFile, NestingUpToTheLimitAndBracketsInStringsParse) {
    Json out;
    JsonError error;
    EXPECT_TRUE(ParseJson(std::string(64, '[') + std::string(64, ']'), out, error));
    // 100 brackets would break the limit of 64 if those inside a string counted. The escaped quote
    // must not end the string either.
    EXPECT_TRUE(ParseJson("{\"k\": \"" + std::string(100, '[') + "\\\"{\"}", out, error));
    EXPECT_EQ(out["k"], std::string(100, '[') + "\"{");
}

// The limit counts bytes and leaves out the three dots, so a cut text can be limit + 3 long.
TEST(JsonFile, ShortTextStaysOnOneLineAndKeepsWholeCharacters) {
    EXPECT_EQ(ShortText("a\nb\tc\x01"), "a\\nb\\tc\\x01");
    EXPECT_EQ(ShortText(std::string(100, 'x'), 10), std::string(10, 'x') + "...");
    // "é" is two bytes: a cut through it drops it whole.
    EXPECT_EQ(ShortText("abcdefghi\xc3\xa9z", 10), "abcdefghi...");
    EXPECT_EQ(ShortText("abcdefgh\xc3\xa9z", 10), "abcdefgh\xc3\xa9...");
    EXPECT_EQ(ShortJson(Json(std::string(1000, 'q'))).size(), kMaxShownChars + 3);
}

TEST(JsonFile, ReadFileTextTellsWhatIsInTheWay) {
    const testutil::TempDir dir("joyride-jsonfile");
    // The unnamed stream is closed at the end of the statement, so the text is on disk before it
    // is read.
    std::ofstream(dir / "small.json") << "{}";
    std::ofstream(dir / "big.json") << std::string(2000, ' ');
    fs::create_directory(dir / "folder.json");
    ::mkfifo((dir / "fifo.json").c_str(), 0600);
    fs::create_symlink(dir / "small.json", dir / "link.json");

    const FileText small = ReadFileText(dir / "small.json", 100);
    EXPECT_EQ(small.status, FileReadStatus::Ok);
    EXPECT_EQ(small.text, "{}");
    EXPECT_EQ(ReadFileText(dir / "link.json", 100).text, "{}");
    EXPECT_EQ(ReadFileText(dir / "none.json", 100).status, FileReadStatus::Missing);
    const FileText big = ReadFileText(dir / "big.json", 1000);
    EXPECT_EQ(big.status, FileReadStatus::TooLarge);
    EXPECT_EQ(big.reason, "is larger than 1000 bytes");
    const FileText folder = ReadFileText(dir / "folder.json", 100);
    EXPECT_EQ(folder.status, FileReadStatus::NotAFile);
    EXPECT_EQ(folder.reason, "is a folder");
    // Opening a fifo for reading normally blocks until a writer comes, so a plain open would hang
    // the test here.
    EXPECT_EQ(ReadFileText(dir / "fifo.json", 100).status, FileReadStatus::NotAFile);
}

}  // namespace
}  // namespace engine
