/*
 * Pins the library's naming rules: one shared object per name, the key overriding the material's
 * own name, and exceptions for duplicates and unknown names.
 */
#include "engine/render/MaterialLibrary.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(MaterialLibrary, MaterialsAreSharedByName) {
    MaterialLibrary library;
    auto tyre = library.GetOrAdd("Tyre", Material("ignored", {0.1f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(tyre->name, "Tyre");
    // The second material is dropped: an existing entry keeps its grey and is handed back.
    EXPECT_EQ(library.GetOrAdd("Tyre", Material("other", {1, 1, 1, 1})), tyre);
    EXPECT_EQ(tyre->color, (Color{0.1f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(library.Get("Tyre"), tyre);
}

TEST(MaterialLibrary, NamesAreUniqueAndUnknownOnesAreReported) {
    MaterialLibrary library;
    library.Add(Material("Glass"));
    EXPECT_THROW(library.Add(Material("Glass")), std::logic_error);
    EXPECT_EQ(library.Find("Chrome"), nullptr);
    EXPECT_THROW(library.Get("Chrome"), std::out_of_range);
}
