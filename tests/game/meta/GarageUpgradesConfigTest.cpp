/*
 * Checks the loader that turns the garage upgrade JSON into prices, steps and placed objects. Both
 * tests start from the valid document built by Good(), dump it to text, write it to a file in a
 * folder of their own and load that file with a fixed list of model names. The broken cases change
 * one spot of a fresh copy and compare the start of the DataError text. A reader of such an error
 * must therefore find both the file name and the path of the field in it.
 */
#include "game/meta/GarageUpgradesConfig.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/data/DataError.h"

using namespace game;
using nlohmann::json;

namespace {

// The names the loader accepts as "model". Good() may use only these, and "Sofa" must stay out
// because a broken case relies on it being refused.
const std::vector<std::string_view> kModels{"Crate", "Couch", "Sign"};

// nlohmann::json turns a braced list into an object only when its elements are pairs that begin
// with a string. So {"position", ...} pairs become fields, while {1, 2, 3} becomes an array.
json Step(json show, json hide = json::array()) {
    return {{"camera", {{"position", {1, 2, 3}}, {"euler", {10, 20, 0}}}},
            {"puff", {0, 1, 0}},
            {"show", std::move(show)},
            {"hide", std::move(hide)}};
}

// Ids are unique over the whole document. Decor begins with OldCrate, and its first step swaps
// that for Couch; hiding it there is legal because start counts as shown earlier.
json Good() {
    json section = {{"basePrice", 100},
                    {"start", {{{"id", "OldCrate"}, {"model", "Crate"}, {"position", {0, 0, 1}}}}},
                    {"steps",
                     {Step({{{"id", "Couch"},
                             {"model", "Couch"},
                             {"position", {1, 0, 2}},
                             {"euler", {0, 90, 0}},
                             {"scale", 1.5}}},
                           {"OldCrate"}),
                      Step(json::array())}}};
    // Sign belongs to Furniture, so a Decor step that hides it names a real id from the wrong
    // section.
    json other = {
        {"basePrice", 250},
        {"steps", {Step({{{"id", "Sign"}, {"model", "Sign"}, {"position", {0, 3, 0}}}})}}};
    // A step that shows and hides nothing is valid; an empty list of steps is not.
    json tools = {{"basePrice", 400}, {"steps", {Step(json::array())}}};
    return {{"incrementMult", 0.5},
            {"sections", {{"Decor", section}, {"Furniture", other}, {"Tools", tools}}}};
}

class GarageUpgradesConfigTest : public ::testing::Test {
protected:
    // A folder of this test's own: tests run side by side.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("joyride-upgrades-data-" +
                                 (std::to_string(getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    std::string Write(const std::string& text) {
        const auto path = dir / "upgrades.json";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the loader opens the file. Opening it again replaces the previous case's text.
        std::ofstream(path) << text;
        return path.string();
    }
    // Gives back the loader's message. "no error" matches none of the expected texts, so a broken
    // file that loads anyway shows up as a failed comparison.
    std::string ErrorOf(const std::string& text) {
        try {
            LoadGarageUpgradesConfig(Write(text), kModels);
        } catch (const DataError& e) {
            return e.what();
        }
        return "no error";
    }
};

}  // namespace

TEST_F(GarageUpgradesConfigTest, AGoodFileGivesPricesStepsAndThings) {
    const GarageUpgradesConfig config = LoadGarageUpgradesConfig(Write(Good().dump()), kModels);
    EXPECT_FLOAT_EQ(config.incrementMult, 0.5f);
    const GarageUpgradeSectionInfo& decor = config.Section(GarageUpgradeType::Decor);
    EXPECT_EQ(decor.basePrice, 100);
    ASSERT_EQ(decor.start.size(), 1u);
    ASSERT_EQ(decor.steps.size(), 2u);
    const GarageUpgradeObjectInfo& couch = decor.steps[0].show.at(0);
    EXPECT_EQ(couch.model, "Couch");
    EXPECT_EQ(couch.position, engine::Vector3(1, 0, 2));
    EXPECT_EQ(couch.euler, engine::Vector3(0, 90, 0));
    EXPECT_FLOAT_EQ(couch.scale, 1.5f);
    // Steps hide things by id, not by model: the model of this one is "Crate".
    EXPECT_EQ(decor.steps[0].hide, std::vector<std::string>{"OldCrate"});
    EXPECT_EQ(decor.steps[0].cameraEuler, engine::Vector3(10, 20, 0));
    EXPECT_EQ(config.Section(GarageUpgradeType::Tools).basePrice, 400);
}

TEST_F(GarageUpgradesConfigTest, BrokenFilesNameTheFileAndTheField) {
    struct Case {
        std::function<void(json&)> breakIt;
        const char* error;
    };
    // The json& return type is needed: without it the lambda would return a copy and the edits
    // would be lost.
    auto decor = [](json& j) -> json& { return j["sections"]["Decor"]; };
    // The hide cases mark both edges of the rule: Sign is shown in another section, and Couch only
    // by the very step that hides it.
    const Case cases[] = {
        {[](json& j) { j.erase("incrementMult"); }, "upgrades.json: incrementMult: missing"},
        {[](json& j) { j["incrementMult"] = -1; }, "upgrades.json: incrementMult: -1 is below 0"},
        {[](json& j) { j["sections"].erase("Tools"); }, "upgrades.json: sections.Tools: missing"},
        {[&](json& j) { decor(j)["basePrice"] = 0; },
         "upgrades.json: sections.Decor.basePrice: 0 is not a positive integer"},
        {[&](json& j) { decor(j)["steps"] = json::array(); },
         "upgrades.json: sections.Decor.steps: must hold at least one step"},
        {[&](json& j) { decor(j)["steps"][0]["show"][0]["model"] = "Sofa"; },
         "upgrades.json: sections.Decor.steps[0].show[0].model: \"Sofa\" is not a garage model"},
        {[&](json& j) { decor(j)["steps"][1]["hide"] = {"Sign"}; },
         "upgrades.json: sections.Decor.steps[1].hide[0]: \"Sign\" is not shown earlier in this "
         "section"},
        {[&](json& j) { decor(j)["steps"][0]["hide"] = {"Couch"}; },
         "upgrades.json: sections.Decor.steps[0].hide[0]: \"Couch\" is not shown earlier"},
        {[](json& j) { j["sections"]["Furniture"]["steps"][0]["show"][0]["id"] = "Couch"; },
         "upgrades.json: sections.Furniture.steps[0].show[0].id: \"Couch\" is used twice"},
        {[&](json& j) {
             decor(j)["steps"][0]["camera"]["euler"] = {1, 2};
         },
         "upgrades.json: sections.Decor.steps[0].camera.euler: [1,2] is not an [x, y, z] array"},
        {[&](json& j) {
             // A bad element is reported with its index, puff[1], while a wrong length is reported
             // on the field itself.
             decor(j)["steps"][0]["puff"] = {0, "up", 0};
         },
         "upgrades.json: sections.Decor.steps[0].puff[1]: \"up\" is not a number"},
        {[&](json& j) { decor(j)["steps"][0]["show"][0]["scale"] = 0; },
         "upgrades.json: sections.Decor.steps[0].show[0].scale: 0 is not above 0"},
        {[&](json& j) { decor(j)["steps"][0]["sound"] = 1; },
         "upgrades.json: sections.Decor.steps[0].sound: unknown field"},
    };
    for (const Case& c : cases) {
        json j = Good();
        c.breakIt(j);
        const std::string error = ErrorOf(j.dump());
        // rfind from position 0 can match only at the start, so an expected text may stop short of
        // the full message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // Lines and columns count from 1: the second line opens with a space, so "oops" begins at
    // column 2.
    EXPECT_EQ(ErrorOf("{\"incrementMult\": 0.5,\n oops}"),
              "upgrades.json: not valid JSON (line 2, column 2)");
}
