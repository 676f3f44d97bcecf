/*
 * Checks the loader for the unlock list: it turns a JSON file into a config with sprites looked up
 * in a registry, and throws DataError for anything malformed. Each test writes its text to a
 * temporary file and loads that, because the loader takes a path. The error cases pin down the
 * start of the message, which has to name the file and the faulty field.
 */
#include "game/meta/UnlocksConfig.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/SpriteRegistry.h"
#include "game/data/DataError.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

class UnlocksConfigTest : public ::testing::Test {
protected:
    engine::SpriteRegistry sprites;
    // A file of this test's own: tests run side by side.
    fs::path file = fs::temp_directory_path() /
                    ("unlocks-test-" +
                     (std::to_string(getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     ".json");

    void TearDown() override { fs::remove(file); }
    UnlocksConfig Load(const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the loader opens it.
        std::ofstream(file, std::ios::binary) << text;
        return LoadUnlocksConfig(file.string(), sprites);
    }
    // The message of the DataError that loading `text` throws; empty when it loads.
    std::string ErrorOf(const std::string& text) {
        // Only DataError is caught. An exception of another type escapes and fails the test.
        try {
            Load(text);
        } catch (const DataError& e) {
            return e.what();
        }
        return std::string();
    }
};

}  // namespace

TEST_F(UnlocksConfigTest, LoadsTheListInOrderWithItsSprites) {
    const UnlocksConfig config = Load(R"({"unlocks": [
        {"name": "Spray Booth", "progNeeded": 100, "icon": "car"},
        {"name": "Tool Wall", "progNeeded": 150, "icon": "gear"}]})");
    // Must stop the test on a wrong size, since the lines below index into the list.
    ASSERT_EQ(config.unlocks.size(), 2u);
    EXPECT_EQ(config.unlocks[0].name, "Spray Booth");
    EXPECT_EQ(config.unlocks[0].progNeeded, 100);
    EXPECT_EQ(config.unlocks[0].icon, sprites.Find("car"));
    EXPECT_EQ(config.unlocks[1].icon, sprites.Find("gear"));
}

TEST_F(UnlocksConfigTest, BrokenFilesNameTheFileAndTheField) {
    // Messages are expected to start with the bare file name and not the whole path, which differs
    // between machines.
    const std::string name = file.filename().string();
    struct Case {
        std::string text;
        std::string message;
    };
    // Each text has one fault. In the two-entry case the first entry is valid with 1, the smallest
    // positive integer, so the message has to point at unlocks[1]. The value 3000000000 is
    // positive but larger than a 32-bit int can hold, which tops out at 2147483647.
    const std::vector<Case> cases = {
        {R"({"unlocks": [)", name + ": not valid JSON (line 1"},
        {R"([])", name + ": [] is not an object"},
        {R"({})", name + ": unlocks: missing"},
        {R"({"unlocks": []})", name + ": unlocks: must hold at least one unlock"},
        {R"({"unlocks": {}})", name + ": unlocks: {} is not an array"},
        {R"({"unlocks": [{"name": "A", "progNeeded": 100, "icon": "car"}], "extra": 1})",
         name + ": extra: unknown field"},
        {R"({"unlocks": [{"name": "A", "progNeeded": 100, "icon": "car", "colour": 1}]})",
         name + ": unlocks[0].colour: unknown field"},
        {R"({"unlocks": [{"progNeeded": 100, "icon": "car"}]})",
         name + ": unlocks[0].name: missing"},
        {R"({"unlocks": [{"name": "", "progNeeded": 100, "icon": "car"}]})",
         name + ": unlocks[0].name: \"\" is not a non-empty string"},
        {R"({"unlocks": [{"name": "A", "progNeeded": 1, "icon": "car"},
                         {"name": "B", "progNeeded": 0, "icon": "car"}]})",
         name + ": unlocks[1].progNeeded: 0 is not a positive integer"},
        {R"({"unlocks": [{"name": "A", "progNeeded": -50, "icon": "car"}]})",
         name + ": unlocks[0].progNeeded: -50 is not a positive integer"},
        {R"({"unlocks": [{"name": "A", "progNeeded": 2.5, "icon": "car"}]})",
         name + ": unlocks[0].progNeeded: 2.5 is not a positive integer"},
        {R"({"unlocks": [{"name": "A", "progNeeded": 3000000000, "icon": "car"}]})",
         name + ": unlocks[0].progNeeded: 3000000000 is not a positive integer"},
        {R"({"unlocks": [{"name": "A", "progNeeded": 100, "icon": "spaceship"}]})",
         name + ": unlocks[0].icon: \"spaceship\" is not a sprite"},
        {R"({"unlocks": [{"name": "A", "progNeeded": 100}]})", name + ": unlocks[0].icon: missing"},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf(c.text);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test and the rest of the message may vary. Text that loads without an error gives
        // an empty message and fails here too.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.text << "\n  gave: " << message;
    }
    // A file that cannot be found is reported with the same exception type as a broken one.
    EXPECT_THROW(
        LoadUnlocksConfig((fs::temp_directory_path() / "no-such-unlocks.json").string(), sprites),
        DataError);
}
