/*
 * Exercises lookup, insertion and lazy building in the mesh library. Built-in primitives and added
 * meshes share one set of names, and repeated lookups must return the same pointer, so that users
 * of a name share one mesh.
 */
#include "engine/render/MeshLibrary.h"

#include <gtest/gtest.h>

#include "engine/render/Primitives.h"

using namespace engine;

TEST(MeshLibrary, BuiltInPrimitivesAreMadeOnceAndShared) {
    MeshLibrary library;
    for (const char* name : {"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"}) {
        SCOPED_TRACE(name);
        auto first = library.Get(name);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->name, name);
        EXPECT_EQ(library.Get(name), first);
    }
    // Four vertices for each of six faces, since corners cannot share normals across faces.
    EXPECT_EQ(library.Get("Cube")->vertexCount(), 24);
}

TEST(MeshLibrary, AddedMeshesAreFoundByNameAndNamesAreUnique) {
    MeshLibrary library;
    auto body = library.Add("SedanBody", primitives::Extrude({{0, 0}, {4, 0}, {4, 1}, {0, 1}}, 2));
    EXPECT_EQ(library.Find("SedanBody"), body);
    EXPECT_EQ(body->name, "SedanBody");
    EXPECT_THROW(library.Add("SedanBody", primitives::Cube()), std::logic_error);
    // This library has not been asked for "Cube" yet, but the name is already taken.
    EXPECT_THROW(library.Add("Cube", primitives::Cube()), std::logic_error);  // built-ins too
    EXPECT_EQ(library.Find("Truck"), nullptr);
    EXPECT_THROW(library.Get("Truck"), std::out_of_range);
}

TEST(MeshLibrary, GetOrAddBuildsOnlyTheFirstTime) {
    MeshLibrary library;
    int builds = 0;
    // Counts its calls, so a second build would show even if its result were thrown away.
    const auto build = [&builds] {
        ++builds;
        return primitives::Cylinder(0.35f, 0.25f);
    };
    auto wheel = library.GetOrAdd("Wheel", build);
    EXPECT_EQ(library.GetOrAdd("Wheel", build), wheel);
    EXPECT_EQ(builds, 1);
}
