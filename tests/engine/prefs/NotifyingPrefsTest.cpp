#include "engine/prefs/NotifyingPrefs.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/MemoryPrefs.h"

namespace engine {
namespace {

// A store whose saves can be made to fail, as a full disk would.
class FailingPrefs : public MemoryPrefs {
public:
    bool fail = false;
    bool Save() override { return fail ? false : MemoryPrefs::Save(); }
};

TEST(NotifyingPrefs, SpeaksOnlyAfterASaveThatWroteChanges) {
    auto inner = std::make_unique<FailingPrefs>();
    FailingPrefs& store = *inner;
    int saved = 0;
    NotifyingPrefs prefs(std::move(inner), [&] { ++saved; });

    EXPECT_TRUE(prefs.Save());  // nothing changed yet
    EXPECT_EQ(saved, 0);

    prefs.SetInt("CurrentLvl", 3);
    prefs.SetString("name", "x");
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(store.GetInt("CurrentLvl"), 3);
    EXPECT_EQ(prefs.GetString("name"), "x");

    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(saved, 1);

    // A failed save is no save: the values stay changed and the next good one speaks.
    prefs.DeleteKey("name");
    store.fail = true;
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(prefs.IsDirty());
    store.fail = false;
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(saved, 2);
    EXPECT_FALSE(prefs.HasKey("name"));

    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(saved, 3);
    EXPECT_FALSE(store.HasKey("CurrentLvl"));
}

}  // namespace
}  // namespace engine
