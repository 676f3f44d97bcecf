/*
 * Checks the table of preference keys against an in-memory store: the default each key carries,
 * the exact text of composed names, and the set of hints cleared on a first start. The names are
 * what saved data is stored under, so a changed spelling would lose existing values.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/prefs/MemoryPrefs.h"
#include "game/core/PrefKeys.h"

using namespace game;

TEST(PrefKeys, AbsentKeysReadAsTheirTableDefaults) {
    engine::MemoryPrefs prefs;
    EXPECT_EQ(ReadPref(prefs, PrefKeys::CurrentDay), 1);
    EXPECT_EQ(ReadPref(prefs, PrefKeys::MusicVolume), 1);
    EXPECT_EQ(ReadPref(prefs, PrefKeys::AnalyticsConsent), 1);
    EXPECT_EQ(ReadPref(prefs, PrefKeys::CurrentLvl), 0);
    EXPECT_EQ(ReadPref(prefs, PrefKeys::StandardCurrency), "0");
    EXPECT_EQ(ReadPref(prefs, PrefKeys::FirstSessionDate), "");
    EXPECT_EQ(ReadPref(prefs, PrefKeys::UpgradeLevel.For("Decor")), 0);
    // The reads above must not have stored the defaults they returned.
    EXPECT_FALSE(HasPref(prefs, PrefKeys::CurrentDay));
}

// The underscore in "Decor_Level" is part of the family's suffix. Colour names get none, and index
// 0 is still written out, as in "Roadster0".
TEST(PrefKeys, FamilyNamesAreThePartsJoinedWithoutSeparator) {
    EXPECT_EQ(PrefKeys::UpgradeLevel.For("Decor").name, "Decor_Level");
    EXPECT_EQ(PrefKeys::UpgradeIsAd.For("Furniture").name, "Furniture_IsAd");
    EXPECT_EQ(PrefKeys::UpgradeCount.For("Tools").name, "Tools_Count");
    EXPECT_EQ(PrefKeys::CarColorUnlocked("Roadster", 12).name, "Roadster12");
    EXPECT_EQ(PrefKeys::CarColorUnlocked("Roadster", 0).name, "Roadster0");
    EXPECT_EQ(PrefKeys::CrewMemberUnlocked("Crew_Driver").name, "Crew_Driver");
}

TEST(PrefKeys, WritesGoThroughToTheStore) {
    engine::MemoryPrefs prefs;
    WritePref(prefs, PrefKeys::CarColorUnlocked("Van", 3), 1);
    WritePref(prefs, PrefKeys::PremiumCurrency, "-5");
    EXPECT_EQ(prefs.GetInt("Van3", 0), 1);
    EXPECT_EQ(prefs.GetString("PremiumCurrency"), "-5");
    // A default passed by the caller wins over the table's "0".
    EXPECT_EQ(ReadPref(prefs, PrefKeys::StandardCurrency, "250"), "250");
}

TEST(PrefKeys, FirstStartResetCoversEveryHintButTheWalkthroughCount) {
    std::set<std::string> names;
    for (const auto& key : PrefKeys::FirstStartOnboardingKeys)
        names.emplace(key.name);
    // The set drops duplicates, so equal sizes prove that no key is listed twice.
    EXPECT_EQ(names.size(), PrefKeys::FirstStartOnboardingKeys.size());
    EXPECT_TRUE(names.count("slimJimOpenOB"));
    EXPECT_TRUE(names.count("ChipReplacementOB"));
    EXPECT_FALSE(names.count("ChipsReplaced"));
}
