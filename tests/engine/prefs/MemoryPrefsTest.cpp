/*
 * Checks preferences held in memory, where a key has either an integer or a string and setting one
 * type replaces the other. The dirty flag rises on a real change and falls on Save, so setting an
 * equal value or deleting nothing leaves it alone.
 */
#include "engine/prefs/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <climits>

namespace engine {
namespace {

TEST(MemoryPrefs, AKeyHoldsOneTypeAtATime) {
    MemoryPrefs prefs;
    EXPECT_EQ(7, prefs.GetInt("Missing", 7));
    EXPECT_EQ("none", prefs.GetString("Missing", "none"));

    prefs.SetInt("CurrentLvl", 3);
    EXPECT_EQ(3, prefs.GetInt("CurrentLvl", 0));
    // A value of the other type is treated like a missing key: the default comes back and nothing
    // is converted.
    EXPECT_EQ("fallback", prefs.GetString("CurrentLvl", "fallback"));

    prefs.SetString("CurrentLvl", "three");
    EXPECT_EQ(-1, prefs.GetInt("CurrentLvl", -1));
    EXPECT_EQ("three", prefs.GetString("CurrentLvl"));

    prefs.SetInt("Extremes", INT_MIN);
    EXPECT_EQ(INT_MIN, prefs.GetInt("Extremes"));
}

TEST(MemoryPrefs, DeleteKeyAndDeleteAll) {
    MemoryPrefs prefs;
    prefs.SetInt("a", 1);
    prefs.SetString("b", "x");
    EXPECT_TRUE(prefs.HasKey("a"));
    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    // With no default given, a missing integer reads as 0.
    EXPECT_EQ(0, prefs.GetInt("a"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
}

TEST(MemoryPrefs, OnlyRealChangesMakeItDirty) {
    MemoryPrefs prefs;
    EXPECT_FALSE(prefs.IsDirty());
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.IsDirty());

    prefs.SetInt("a", 1);
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.IsDirty());

    prefs.SetString("a", "1");  // same text, other type: a change
    EXPECT_TRUE(prefs.IsDirty());
    prefs.Save();
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.IsDirty());
    prefs.Save();
    // The store is already empty here, so unlike the call above this one changes nothing.
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.IsDirty());
}

}  // namespace
}  // namespace engine
