/*
 * Writes JSON text to a file, passes it to LoadCarCollectionConfig and checks either the list of
 * car templates that comes back or the message of the DataError thrown instead. The fixture holds
 * the template registry and the car details that the loader looks names up in. Load goes through a
 * real file, so the messages can be checked for its name. ErrorOf turns a refused text into its
 * message, which lets one table cover the broken inputs.
 */
#include "game/meta/CarCollectionConfig.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/DataError.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

class CarCollectionConfigTest : public ::testing::Test {
protected:
    engine::TemplateRegistry templates;
    std::map<std::string, CarDetails, std::less<>> details;
    // A file of this test's own: tests run side by side.
    fs::path file = fs::temp_directory_path() /
                    ("car-collection-test-" +
                     (std::to_string(getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     ".json");

    void SetUp() override {
        // A name counts as a car when it has both a template and details. These two get both,
        // while DoorOpenVFX has just a template and Van just details.
        for (const char* name : {"Hatchback", "Sedan"}) {
            templates.Add(name, [](engine::GameObject&) {});
            details[name].CarInfoName = name;
        }
        templates.Add("DoorOpenVFX", [](engine::GameObject&) {});
        details["Van"].CarInfoName = "Van";  // details with no model built for them
    }
    void TearDown() override { fs::remove(file); }
    CarCollectionConfig Load(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file.
        std::ofstream(file, std::ios::binary) << text;
        return LoadCarCollectionConfig(file.string(), templates, details);
    }
    std::string ErrorOf(const std::string& text) {
        try {
            Load(text);
        } catch (const DataError& e) {
            return e.what();
        }
        // An accepted text gives an empty string, which equals none of the expected messages.
        return std::string();
    }
};

}  // namespace

TEST_F(CarCollectionConfigTest, LoadsTheModelsInShowroomOrder) {
    const CarCollectionConfig config = Load(R"({"cars": ["Sedan", "Hatchback"]})");
    ASSERT_EQ(config.cars.size(), 2u);
    EXPECT_EQ(config.cars[0], templates.Find("Sedan"));
    EXPECT_EQ(config.cars[1], templates.Find("Hatchback"));
}

TEST_F(CarCollectionConfigTest, BrokenFilesNameTheFileAndTheField) {
    const std::string name = file.filename().string();
    struct Case {
        std::string text;
        std::string message;
    };
    // Indexes in the messages count from zero. In the last text the second line opens with the
    // quoted name in columns 1 to 7 and a comma in column 8, so the stray second comma is at
    // column 9.
    const Case cases[] = {
        {R"({"cars": []})", "cars: must hold at least one car"},
        {R"({})", "cars: missing"},
        {R"({"cars": "Sedan"})", "cars: \"Sedan\" is not an array"},
        {R"({"cars": ["Sedan"], "colours": 3})", "colours: unknown field"},
        {R"({"cars": ["Sedan", "Bus"]})", "cars[1]: \"Bus\" is not a car template"},
        {R"({"cars": ["DoorOpenVFX"]})", "cars[0]: \"DoorOpenVFX\" is not a car template"},
        {R"({"cars": ["Van"]})", "cars[0]: \"Van\" is not a car template"},
        {R"({"cars": [7]})", "cars[0]: 7 is not a car template"},
        {R"({"cars": ["Sedan", "Hatchback", "Sedan"]})",
         "cars[2]: \"Sedan\" is already in the collection"},
        {R"([1])", "[1] is not an object"},
        {"{\"cars\": [\n\"Sedan\",,]}", "not valid JSON (line 2, column 9)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text), name + ": " + c.message) << c.text;
}

TEST_F(CarCollectionConfigTest, AMissingFileSaysSo) {
    // ErrorOf has written an empty file here, which is a parse error and not a missing file; the
    // file is then removed for the second half.
    EXPECT_NE(ErrorOf("").find("not valid JSON"), std::string::npos);
    fs::remove(file);
    try {
        LoadCarCollectionConfig(file.string(), templates, details);
        FAIL() << "loaded a missing file";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(file.filename().string() + ": cannot be read"),
                  std::string::npos);
    }
}
