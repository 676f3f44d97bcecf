/*
 * Tests the loaders that turn mission and car-detail JSON into typed records, with most of the
 * weight on the exact error text for bad input. Helpers build small valid assets; a test spoils or
 * edits one, writes it to a temporary folder and loads it through the real file path. Car and
 * seat-box names are resolved against a template registry, so the fixture builds one with the
 * names the assets use. The last test loads the shipped data itself and checks that the mission
 * files and the car details agree with each other.
 */
#include "game/flow/MissionDataLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace game {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The shipped data assets, found from this file's place in the source tree.
const fs::path kContentData = fs::path(__FILE__).parent_path() / "../../../content/data";

// Stand-ins for the content's templates: the car models, and every seat box the shipped
// missions name (the real boxes are built and checked by the end-to-end content tests).
engine::TemplateRegistry ContentTemplates() {
    engine::TemplateRegistry templates;
    // These names are listed by hand because the sample assets below use them, whatever the
    // shipped missions happen to name. A set is used because several missions may name the same
    // box, and each name should be registered once.
    std::set<std::string> names = {"Hatchback", "Sedan", "MuscleCar", "SeatBoxEmpty"};
    for (const char* file : {"missions_a.json", "missions_b.json"}) {
        std::ifstream in(kContentData / file);
        // The shipped files are parsed whenever the fixture is constructed, so a missing or broken
        // one makes even the tests that use only sample assets fail.
        const json group = json::parse(in);
        for (const json& mission : group.at("carLevels"))
            names.insert(mission.at("puzzleBoxPrefab").get<std::string>());
    }
    // The templates build nothing, since the loader tests only look them up by name and compare
    // the results.
    for (const std::string& name : names)
        templates.Add(name, [](engine::GameObject&) {});
    return templates;
}

// Only the first car and its colour vary; the second car is fixed. The optional endTexts and
// hideSpeed are left out, so this also stands for the smallest mission that loads.
json ValidMission(const char* car1, int color1) {
    return {
        {"startTexts", {"Bring me that car."}},
        {"car1", {{"car", car1}, {"carColorIndex", color1}, {"carReward", 150}}},
        {"car2", {{"car", "MuscleCar"}, {"carColorIndex", 1}, {"carReward", 400}}},
        {"wheelFixStep", 0},
        {"breakInStep", 2},
        {"openLidStep", 2},
        {"puzzleBoxPrefab", "SeatBoxEmpty"},
        {"IgnitionStep", 2},
        {"ringHackPuzzle", 0},
        {"sliderHackPuzzle", 0},
        {"pipesPuzzle", 0},
    };
}

// Four missions are needed because the bad-asset table edits indexes up to 3. Hatchback appears at
// 0 and 2 with different colours, which the shared-template test depends on.
json ValidGroup() {
    return {{"carLevels",
             {ValidMission("Hatchback", 0), ValidMission("Sedan", 1), ValidMission("Hatchback", 2),
              ValidMission("Sedan", 3)}}};
}

// Only Hatchback has details here, which leaves the key Sedan free for the cases that add a
// second, faulty or clashing entry.
json ValidCarDetails() {
    return {{"Hatchback",
             {{"difficultyLevel", 0},
              {"CarInfoName", "Pipit"},
              {"CarInfoYear", "2009"},
              {"CarInfoModel", "Pipit three-door"},
              {"CarInfoSpeed", "165 km/h"},
              {"CarInfoFuel", "Petrol"},
              {"CarInfoCondition", "Dented"}}}};
}

// Each case writes its asset into a fresh directory, under the name the message must show.
class MissionDataLoader : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name plus a random number keeps test processes running at the same time from
        // writing to, or deleting, each other's folder.
        dir_ = fs::temp_directory_path() / (std::string("joyride_") + info->name() + "_" +
                                            std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& fileName, const std::string& text) {
        const fs::path path = dir_ / fileName;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a loader opens the same path.
        std::ofstream(path) << text;
        return path.string();
    }

    // The DataError message of loading `text` as `fileName`, or "" when it loads.
    std::string LoadError(const std::string& fileName, const std::string& text) {
        const std::string path = Write(fileName, text);
        try {
            // The file name picks the loader, so a case that uses the wrong name would be parsed
            // as the wrong kind of asset. The results are discarded because only the error
            // matters.
            if (fileName == "car_details.json")
                (void)LoadCarDetails(path);
            else
                (void)LoadLevelGroup(path, templates_);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }

    engine::TemplateRegistry templates_ = ContentTemplates();
    fs::path dir_;
};

// One row of the table: spoil edits a valid parsed asset in place, and message is the complete
// error expected afterwards, not just a part of it.
struct BadAsset {
    const char* fileName;
    std::function<void(json&)> spoil;
    const char* message;
};

TEST_F(MissionDataLoader, BadAssetFailsNamingFileFieldAndValue) {
    // Messages follow the form file, path to the field, then the problem. Array positions count
    // from zero, so spoiling the last of four missions is reported as carLevels[3]. The file is
    // shown by its bare name although the loader is given a full path in the temporary folder.
    const BadAsset cases[] = {
        {"missions_a.json", [](json& j) { j["carLevels"][3]["breakInStep"] = 7; },
         "missions_a.json: carLevels[3].breakInStep: 7 is not a BreakInStepType"},
        {"missions_a.json", [](json& j) { j["carLevels"][0]["car1"]["car"] = "Hatch"; },
         "missions_a.json: carLevels[0].car1.car: \"Hatch\" is not a car template"},
        {"missions_a.json", [](json& j) { j["carLevels"][2].erase("startTexts"); },
         "missions_a.json: carLevels[2].startTexts: missing"},
        {"missions_a.json", [](json& j) { j["carLevels"][1]["car1"]["carReward"] = "x"; },
         "missions_a.json: carLevels[1].car1.carReward: \"x\" is not an integer"},
        {"missions_b.json", [](json& j) { j["carLevels"] = json::array(); },
         "missions_b.json: carLevels: must hold at least one mission"},
        {"missions_a.json", [](json& j) { j.erase("carLevels"); },
         "missions_a.json: carLevels: missing"},
        {"missions_a.json",
         [](json& j) {
             // A brace list made up only of pairs that start with a string becomes a JSON object,
             // so this stores {"car":"Sedan"} and not an array holding one mission.
             j["carLevels"] = {{"car", "Sedan"}};
         },
         "missions_a.json: carLevels: {\"car\":\"Sedan\"} is not an array"},
        // A misspelt field is reported as itself, not as the required field it hides.
        {"missions_a.json",
         [](json& j) {
             // After the copy and the erase, the asset has both an unknown key and a missing
             // required one. Expecting the unknown key in the message means unknown fields must be
             // checked before required ones.
             j["carLevel"] = j["carLevels"];
             j.erase("carLevels");
         },
         "missions_a.json: carLevel: unknown field"},
        {"missions_a.json",
         [](json& j) {
             // The same rule holds inside a nested car object: carColourIndex is reported as
             // unknown even though carColorIndex is now missing.
             auto& car = j["carLevels"][0]["car2"];
             car["carColourIndex"] = car["carColorIndex"];
             car.erase("carColorIndex");
         },
         "missions_a.json: carLevels[0].car2.carColourIndex: unknown field"},
        {"missions_a.json", [](json& j) { j["carLevels"][0]["car1"] = "Sedan"; },
         "missions_a.json: carLevels[0].car1: \"Sedan\" is not an object"},
        {"missions_a.json", [](json& j) { j["carLevels"][0]["car1"]["carReward"] = -1; },
         "missions_a.json: carLevels[0].car1.carReward: -1 is negative"},
        {"missions_a.json", [](json& j) { j["carLevels"][0]["car2"]["carReward"] = 1.5; },
         "missions_a.json: carLevels[0].car2.carReward: 1.5 is not an integer"},
        {"missions_a.json",
         [](json& j) { j["carLevels"][0]["car1"]["carColorIndex"] = 3000000000u; },
         "missions_a.json: carLevels[0].car1.carColorIndex: 3000000000 does not fit in a 32-bit "
         "integer"},
        {"missions_a.json", [](json& j) { j["carLevels"][0]["car1"]["carColorIndex"] = -2; },
         "missions_a.json: carLevels[0].car1.carColorIndex: -2 is negative"},
        {"missions_a.json",
         [](json& j) {
             // This list becomes an array because its elements are not pairs. The first text is
             // valid, so the error must point at element 1.
             j["carLevels"][0]["startTexts"] = {"Hi.", 3};
         },
         "missions_a.json: carLevels[0].startTexts[1]: 3 is not a string"},
        {"missions_a.json", [](json& j) { j["carLevels"][1]["endTexts"] = "Thanks."; },
         "missions_a.json: carLevels[1].endTexts: \"Thanks.\" is not an array of strings"},
        {"missions_a.json", [](json& j) { j["carLevels"][0]["hideSpeed"] = "fast"; },
         "missions_a.json: carLevels[0].hideSpeed: \"fast\" is not a number"},
        // None is 0 for the wheel, so 2 is out of range here while it is valid elsewhere.
        {"missions_a.json", [](json& j) { j["carLevels"][0]["wheelFixStep"] = 2; },
         "missions_a.json: carLevels[0].wheelFixStep: 2 is not a WheelFixStep"},
        {"missions_a.json", [](json& j) { j["carLevels"][0]["openLidStep"] = 3; },
         "missions_a.json: carLevels[0].openLidStep: 3 is not an OpenLidStepType"},
        {"missions_a.json", [](json& j) { j["carLevels"][0]["IgnitionStep"] = -1; },
         "missions_a.json: carLevels[0].IgnitionStep: -1 is not an IgnitionStepType"},
        {"missions_a.json", [](json& j) { j["carLevels"][0]["breakInStep"] = "None"; },
         "missions_a.json: carLevels[0].breakInStep: \"None\" is not a BreakInStepType"},
        {"missions_a.json", [](json& j) { j["carLevels"][2]["pipesPuzzle"] = 4; },
         "missions_a.json: carLevels[2].pipesPuzzle: 4 is not a Difficulty"},
        {"missions_a.json", [](json& j) { j["carLevels"][0]["puzzleBoxPrefab"] = "SeatBoxFull"; },
         "missions_a.json: carLevels[0].puzzleBoxPrefab: \"SeatBoxFull\" is not a seat-box "
         "template"},
        {"car_details.json", [](json& j) { j["Hatchback"].erase("CarInfoFuel"); },
         "car_details.json: Hatchback.CarInfoFuel: missing"},
        {"car_details.json", [](json& j) { j["Hatchback"]["difficultyLevel"] = 3; },
         "car_details.json: Hatchback.difficultyLevel: 3 is not a DifficultyLevel"},
        {"car_details.json", [](json& j) { j["Hatchback"]["CarInfoTopSpeed"] = "fast"; },
         "car_details.json: Hatchback.CarInfoTopSpeed: unknown field"},
        {"car_details.json", [](json& j) { j["Hatchback"]["CarInfoName"] = ""; },
         "car_details.json: Hatchback.CarInfoName: \"\" is empty"},
        {"car_details.json", [](json& j) { j["Sedan"] = json::array(); },
         "car_details.json: Sedan: [] is not an object"},
        // The name prefixes the colour keys: a second car of that name would share them.
        {"car_details.json", [](json& j) { j["Sedan"] = j["Hatchback"]; },
         "car_details.json: Sedan.CarInfoName: \"Pipit\" is already the name of Hatchback"},
        // Names that would vanish from the message or break its line are shown.
        {"car_details.json", [](json& j) { j[""] = 5; },
         "car_details.json: \"\": 5 is not an object"},
        {"car_details.json", [](json& j) { j["Hatch\nback"] = json::array(); },
         "car_details.json: Hatch\\nback: [] is not an object"},
        {"missions_a.json", [](json& j) { j["carLevels"][0][""] = 1; },
         "missions_a.json: carLevels[0].\"\": unknown field"},
        // A value is quoted short.
        {"missions_a.json",
         [](json& j) { j["carLevels"][0]["car1"]["carReward"] = std::string(500, 'x'); },
         "missions_a.json: carLevels[0].car1.carReward: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxx... is not an integer"},
    };
    for (const BadAsset& bad : cases) {
        SCOPED_TRACE(bad.message);
        // A new asset is built for each row, so one row's damage cannot carry over into the next.
        json asset =
            std::string(bad.fileName) == "car_details.json" ? ValidCarDetails() : ValidGroup();
        // Loading the undamaged asset first proves that the error checked below comes from the
        // spoil step alone.
        ASSERT_EQ(LoadError(bad.fileName, asset.dump(2)), "") << "the unspoilt asset must load";
        bad.spoil(asset);
        EXPECT_EQ(LoadError(bad.fileName, asset.dump(2)), bad.message);
    }
}

TEST_F(MissionDataLoader, MalformedJsonReportsLineAndColumn) {
    EXPECT_EQ(LoadError("missions_a.json", "{\n  \"carLevels\": [\n    {\n      ]\n}\n"),
              "missions_a.json: not valid JSON (line 4, column 7)");
    // The comma right after the inner brace is the seventeenth character: the inner brace is at
    // 16, after the quoted key, the colon and a space.
    EXPECT_EQ(LoadError("car_details.json", "{ \"Hatchback\": {,} }"),
              "car_details.json: not valid JSON (line 1, column 17)");
    EXPECT_EQ(LoadError("missions_b.json", ""),
              "missions_b.json: not valid JSON (line 1, column 1)");
}

// Text no loader should ever see gets the same one-line error as broken JSON, never a crash or
// another kind of exception.
TEST_F(MissionDataLoader, HostileTextFailsLikeBrokenJson) {
    // The outer object is level 1 and the first bracket stands at column 15. The 64th bracket
    // would open level 65, and it stands at column 15 + 63 = 78, so the loader must stop there
    // instead of descending through all 70000.
    const std::string deep = "{\"carLevels\": " + std::string(70000, '[') + "}";
    EXPECT_EQ(LoadError("missions_a.json", deep),
              "missions_a.json: not valid JSON (line 1, column 78: arrays and objects nested "
              "deeper than 64)");
    // 1e400 is beyond the range of a double, whose largest value is about 1.8e308. The column is
    // where the number starts, not where it ends.
    EXPECT_EQ(LoadError("missions_b.json", "{\"carLevels\": [{\"hideSpeed\": 1e400}]}"),
              "missions_b.json: not valid JSON (line 1, column 30: number overflow parsing "
              "'1e400')");
    // For a negative number the reported column is that of the minus sign, and the sign is kept in
    // the quoted text.
    EXPECT_EQ(LoadError("car_details.json", "{\"Hatchback\": {\"difficultyLevel\": -1e999}}"),
              "car_details.json: not valid JSON (line 1, column 35: number overflow parsing "
              "'-1e999')");
    fs::create_directory(dir_ / "folder");
    try {
        (void)LoadLevelGroup((dir_ / "folder").string(), templates_);
        ADD_FAILURE() << "a folder loaded";
    } catch (const DataError& e) {
        // The message is matched in two fragments, which leaves the wording between them open.
        EXPECT_NE(std::string(e.what()).find("folder: cannot be read ("), std::string::npos);
        EXPECT_NE(std::string(e.what()).find(": is a folder)"), std::string::npos) << e.what();
    }
}

TEST_F(MissionDataLoader, UnreadableFileNamesIt) {
    EXPECT_THROW(
        {
            try {
                (void)LoadLevelGroup((dir_ / "missions_a.json").string(), templates_);
            } catch (const DataError& e) {
                // Searching backwards from position 0 can match only at the very start, so this is
                // a starts-with test. The rest of the message is left unchecked.
                EXPECT_EQ(std::string(e.what()).rfind("missions_a.json: cannot be read", 0), 0u);
                // Rethrowing lets the surrounding EXPECT_THROW see the exception; if it were
                // swallowed here, the test would report that nothing was thrown.
                throw;
            }
        },
        DataError);
}

TEST_F(MissionDataLoader, LoadsEveryFieldIntoItsOwnMember) {
    // Every value differs from its default and from its neighbours, so a swapped field shows.
    json mission = {
        {"startTexts", {"One.", "Two."}},
        {"endTexts", {"Done."}},
        {"car1", {{"car", "Hatchback"}, {"carColorIndex", 3}, {"carReward", 150}}},
        {"car2", {{"car", "MuscleCar"}, {"carColorIndex", 2}, {"carReward", 400}}},
        {"hideSpeed", 2.5},
        {"wheelFixStep", 1},
        {"breakInStep", 3},
        {"openLidStep", 1},
        {"puzzleBoxPrefab", "SeatBoxEmpty"},
        {"IgnitionStep", 3},
        {"ringHackPuzzle", 1},
        {"sliderHackPuzzle", 2},
        {"pipesPuzzle", 3},
    };
    const LevelGroupConfig group =
        LoadLevelGroup(Write("missions_a.json", json{{"carLevels", {mission}}}.dump()), templates_);
    ASSERT_EQ(group.Count(), 1);
    const LevelCars m = group.GetMission(0);
    EXPECT_EQ(m.startTexts, (std::vector<std::string>{"One.", "Two."}));
    EXPECT_EQ(m.endTexts, (std::vector<std::string>{"Done."}));
    // The name in the JSON is resolved to the registry's own template, so the record is compared
    // with the result of a lookup and not with a string.
    EXPECT_EQ(m.car1.car, templates_.Find("Hatchback"));
    EXPECT_EQ(m.car1.carColorIndex, 3);
    EXPECT_EQ(m.car1.carReward, 150);
    EXPECT_EQ(m.car2.car, templates_.Find("MuscleCar"));
    EXPECT_EQ(m.car2.carColorIndex, 2);
    EXPECT_EQ(m.car2.carReward, 400);
    EXPECT_FLOAT_EQ(m.hideSpeed, 2.5f);
    // The asset stores enum values as numbers, and from here on they are compared with named
    // enumerators. Inserting or reordering an enumerator would change what existing data means,
    // and these checks would then fail.
    EXPECT_EQ(m.wheelFixStep, WheelFixStep::WheelBoot);
    EXPECT_EQ(m.breakInStep, BreakInStepType::SliderHack);
    EXPECT_EQ(m.openLidStep, OpenLidStepType::WedgeOpen);
    EXPECT_EQ(m.puzzleBoxPrefab, templates_.Find("SeatBoxEmpty"));
    EXPECT_EQ(m.IgnitionStep, IgnitionStepType::CircleHack);
    EXPECT_EQ(m.ringHackPuzzle, Difficulty::Easy);
    EXPECT_EQ(m.sliderHackPuzzle, Difficulty::Medium);
    EXPECT_EQ(m.pipesPuzzle, Difficulty::Hard);

    // These two fields are optional. Without them the mission must still load, with an empty list
    // and a speed of 0, whereas a missing startTexts is an error.
    mission.erase("endTexts");
    mission.erase("hideSpeed");
    const LevelCars bare =
        LoadLevelGroup(Write("missions_b.json", json{{"carLevels", {mission}}}.dump()), templates_)
            .GetMission(0);
    EXPECT_TRUE(bare.endTexts.empty());
    EXPECT_EQ(bare.hideSpeed, 0.0f);
}

TEST_F(MissionDataLoader, SharedCarTemplateKeepsEachRecordsColour) {
    const LevelGroupConfig group =
        LoadLevelGroup(Write("missions_a.json", ValidGroup().dump()), templates_);
    const LevelCars first = group.GetMission(0);
    const LevelCars third = group.GetMission(2);
    // Both records point at one template while the colours stay 0 and 2. The colour therefore has
    // to live in the mission's record; storing it on the template would let the later record
    // overwrite the earlier one.
    EXPECT_EQ(first.car1.car, third.car1.car);
    EXPECT_EQ(first.car1.car, templates_.Find("Hatchback"));
    EXPECT_EQ(first.car1.carColorIndex, 0);
    EXPECT_EQ(third.car1.carColorIndex, 2);
}

TEST_F(MissionDataLoader, LoadsCarDetails) {
    const CarDetailsByTemplate details =
        LoadCarDetails(Write("car_details.json", ValidCarDetails().dump()));
    // Details are keyed by template name, the outer JSON key, and not by the display name, which
    // is Pipit here.
    ASSERT_EQ(details.count("Hatchback"), 1u);
    const CarDetails& hatch = details.at("Hatchback");
    EXPECT_EQ(hatch.CarInfoName, "Pipit");
    EXPECT_EQ(hatch.CarInfoYear, "2009");
    EXPECT_EQ(hatch.CarInfoModel, "Pipit three-door");
    EXPECT_EQ(hatch.CarInfoSpeed, "165 km/h");
    EXPECT_EQ(hatch.CarInfoFuel, "Petrol");
    EXPECT_EQ(hatch.CarInfoCondition, "Dented");
    // The stored value 0 means Easy in this enum, while the puzzle Difficulty used by missions has
    // Easy at 1. The two numberings must not be mixed.
    EXPECT_EQ(hatch.Difficulty(), DifficultyLevel::Easy);
}

TEST_F(MissionDataLoader, ShippedContentLoadsAndHangsTogether) {
    const CarDetailsByTemplate details =
        LoadCarDetails((kContentData / "car_details.json").string());
    std::set<std::string> names;
    // insert reports false in its second member when the name is already in the set, so two models
    // with the same display name fail here.
    for (const auto& [templateName, car] : details)
        EXPECT_TRUE(names.insert(car.CarInfoName).second) << "two models share " << car.CarInfoName;

    for (const char* file : {"missions_a.json", "missions_b.json"}) {
        SCOPED_TRACE(file);
        const LevelGroupConfig group = LoadLevelGroup((kContentData / file).string(), templates_);
        for (int i = 0; i < group.Count(); ++i) {
            // Together with the file trace above, this index tells which shipped mission a failure
            // belongs to.
            SCOPED_TRACE(i);
            const LevelCars mission = group.GetMission(i);
            EXPECT_FALSE(mission.startTexts.empty());
            EXPECT_GT(mission.car2.carReward, mission.car1.carReward) << "the VIP job pays more";
            // The mission files and the details file are linked only by template name. Both cars
            // of each mission must have an entry, so adding a car to a mission also means adding
            // its details.
            for (const CarData* car : {&mission.car1, &mission.car2})
                EXPECT_EQ(details.count(car->car->name), 1u) << car->car->name << " has no details";
        }
    }
}

}  // namespace
}  // namespace game
