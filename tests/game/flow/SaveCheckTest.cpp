#include "game/flow/SaveCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/base/LogCapture.h"
#include "engine/prefs/MemoryPrefs.h"

namespace game {
namespace {

// A key of the wrong type (a hand-edited save) is reported with its key; a value whose meaning
// is plain is kept in the type the game reads, any other is left in the store for the game to
// read as its default.
TEST(SaveCheck, WrongTypedValuesAreReportedAndKeptWhenTheirMeaningIsPlain) {
    engine::MemoryPrefs prefs;
    prefs.SetString("LevelsComplete", "6");
    prefs.SetString("CurrentLvl", "-2");
    prefs.SetString("CurProg", "lots");
    prefs.SetString("CrewMates", "99999999999");
    prefs.SetString("Decor_Level", "2");
    prefs.SetInt("StandardCurrency", 1460);
    prefs.SetInt("FirstSessionDate", 20270101);
    prefs.SetInt("CurrentDay", 3);
    prefs.SetString("PremiumCurrency", "12");
    prefs.SetString("SomethingElse", "x");

    engine::Log log(false);
    engine::LogCapture capture(log);
    CheckSavedTypes(prefs, log);

    EXPECT_EQ(prefs.GetInt("LevelsComplete", -1), 6);
    EXPECT_EQ(prefs.GetInt("CurrentLvl", 9), -2);
    EXPECT_EQ(prefs.GetInt("Decor_Level", -1), 2);
    EXPECT_EQ(prefs.GetString("StandardCurrency"), "1460");
    // Not numbers the game could use: left as they are, read as the default.
    EXPECT_EQ(prefs.GetString("CurProg"), "lots");
    EXPECT_EQ(prefs.GetInt("CurProg", 0), 0);
    EXPECT_EQ(prefs.GetString("CrewMates"), "99999999999");
    EXPECT_EQ(prefs.GetInt("FirstSessionDate"), 20270101);
    // Right types are not touched or mentioned.
    EXPECT_EQ(prefs.GetInt("CurrentDay"), 3);
    EXPECT_EQ(prefs.GetString("PremiumCurrency"), "12");

    EXPECT_EQ(capture.Count(engine::Log::Level::Warning), 7);
    for (const char* key : {"\"LevelsComplete\" is the text \"6\", not an integer; read as 6",
                            "\"CurProg\" is the text \"lots\"", "\"CrewMates\"", "\"CurrentLvl\"",
                            "\"Decor_Level\"", "\"StandardCurrency\" is the integer 1460",
                            "\"FirstSessionDate\" is the integer 20270101"}) {
        EXPECT_TRUE(capture.Contains(engine::Log::Level::Warning, key)) << key;
    }
}

TEST(SaveCheck, ACleanSaveIsLeftAsItIs) {
    engine::MemoryPrefs prefs;
    prefs.SetInt("LevelsComplete", 6);
    prefs.SetString("StandardCurrency", "9000000000");
    prefs.Save();
    engine::Log log(false);
    engine::LogCapture capture(log);
    CheckSavedTypes(prefs, log);
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace game
