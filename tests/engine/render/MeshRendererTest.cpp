/*
 * Checks when a renderer shares a material and when it holds its own. Reading through
 * sharedMaterial leaves the slot as it is, whereas material() and materials() replace shared
 * entries with copies, which later calls return again. Most tests therefore compare addresses as
 * well as colours. The last test covers world bounds, which combine the mesh from the MeshFilter
 * with the object's transform.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// Every renderer made here points at the same two materials, so a write that leaks into a shared
// one shows up in paint, glass or a second renderer.
struct MeshRendererFixture : RenderFixture {
    std::shared_ptr<Material> paint = std::make_shared<Material>("Paint", Color{1, 0, 0, 1});
    std::shared_ptr<Material> glass = std::make_shared<Material>("Glass", Color{0, 0, 1, 0.5f});

    MeshRenderer& AddRenderer() {
        MeshRenderer& r = Create("part").AddComponent<MeshRenderer>();
        r.sharedMaterials = {paint, glass};
        return r;
    }
};

}  // namespace

TEST_F(MeshRendererFixture, WritingTheMaterialCopiesItOnceAndLeavesTheSharedOneAlone) {
    MeshRenderer& a = AddRenderer();
    MeshRenderer& b = AddRenderer();

    Material& own = a.material();
    own.color = {0, 1, 0, 1};
    EXPECT_EQ(paint->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(b.sharedMaterial(), paint.get());
    // The copy takes over slot 0, so sharedMaterial() now returns it rather than paint.
    EXPECT_EQ(a.sharedMaterial(), &own);
    EXPECT_EQ(own.name, "Paint (Instance)");
    EXPECT_EQ(&a.material(), &own);          // the copy is made once
    EXPECT_EQ(a.sharedMaterials[1], glass);  // other slots stay shared

    // The shared material still reaches every renderer that has no copy of its own.
    paint->color = {1, 1, 0, 1};
    EXPECT_EQ(b.sharedMaterial()->color, (Color{1, 1, 0, 1}));
    EXPECT_EQ(a.material().color, (Color{0, 1, 0, 1}));
}

TEST_F(MeshRendererFixture, MaterialsCopiesEverySlotOnce) {
    MeshRenderer& r = AddRenderer();
    const auto first = r.materials();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], paint);
    EXPECT_NE(first[1], glass);
    EXPECT_EQ(first[1]->color, glass->color);
    EXPECT_TRUE(r.HasOwnMaterial(0) && r.HasOwnMaterial(1));
    // Compares pointers: a second call must not copy the copies.
    EXPECT_EQ(r.materials(), first);
}

TEST_F(MeshRendererFixture, ANewSharedMaterialIsCopiedAfreshOnTheNextWrite) {
    MeshRenderer& r = AddRenderer();
    r.material().color = {0, 1, 0, 1};
    // Replaces the whole list, so two slots become one, and drops the green copy made above.
    r.SetSharedMaterial(glass);
    EXPECT_FALSE(r.HasOwnMaterial(0));
    EXPECT_EQ(r.sharedMaterials.size(), 1u);
    Material& own = r.material();
    EXPECT_NE(&own, glass.get());
    EXPECT_EQ(own.color, glass->color);
}

TEST_F(MeshRendererFixture, AnAssignedMaterialIsTheRenderersOwnWithoutACopy) {
    MeshRenderer& r = AddRenderer();
    auto mine = std::make_shared<Material>("Silhouette");
    r.SetMaterial(mine);
    // SetMaterial marks the object as already owned, so material() returns it as it is; changes
    // through the renderer reach the caller's pointer.
    EXPECT_EQ(&r.material(), mine.get());
}

TEST_F(MeshRendererFixture, ARendererWithoutMaterialsGetsADefaultCopy) {
    MeshRenderer& r = Create().AddComponent<MeshRenderer>();
    EXPECT_EQ(r.sharedMaterial(), nullptr);
    // With no slot to copy from, the write access creates slot 0 itself.
    r.material().color = {0, 0, 0, 1};
    ASSERT_NE(r.sharedMaterial(), nullptr);
    EXPECT_TRUE(r.HasOwnMaterial(0));
}

TEST_F(MeshRendererFixture, AnimatedColoursGoToTheOwnCopy) {
    MeshRenderer& r = AddRenderer();
    Color c;
    ASSERT_TRUE(r.GetAnimatedColor("color", c));
    EXPECT_EQ(c, paint->color);
    // Animating must not alter paint, which other renderers may share; the value lands in the
    // renderer's copy.
    r.SetAnimatedColor("emissionColor", {0.5f, 0.5f, 0, 1});
    EXPECT_EQ(paint->emissionColor, (Color{0, 0, 0, 1}));
    EXPECT_EQ(r.material().emissionColor, (Color{0.5f, 0.5f, 0, 1}));
    // An unknown property name is reported by the return value rather than by an exception.
    EXPECT_FALSE(r.GetAnimatedColor("tint", c));
}

TEST_F(MeshRendererFixture, BoundsFollowTheTransformAndTheMesh) {
    GameObject& go = Create("box");
    auto& filter = go.AddComponent<MeshFilter>();
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    go.transform().SetPosition({1, 2, 3});
    EXPECT_EQ(r.bounds().min, Vector3(1, 2, 3));  // no mesh: an empty box at the object
    EXPECT_EQ(r.bounds().max, Vector3(1, 2, 3));

    // A unit cube shifted up by 0.5 in its own space, stretched along x and turned 45 degrees.
    MeshBuilder b;
    // The shift puts the cube at y 0..1, so its centre sits 0.5 above the object: 2 + 0.5 = 2.5 in
    // world space.
    b.Append(primitives::Cube(), glm::translate(Matrix4(1.0f), Vector3(0, 0.5f, 0)));
    filter.mesh = std::make_shared<const Mesh>(b.Build());
    go.transform().SetLocalScale({2, 1, 1});
    go.transform().SetEulerAngles({0, 45, 0});
    // (1 + 0.5) * 0.7071 is about 1.06, the half-width on both x and z of the axis-aligned box
    // around the turned one.
    const float across = (1.0f + 0.5f) * std::sqrt(0.5f);  // half-sizes 1 and 0.5 turned 45°
    ExpectNear(r.bounds().center(), {1, 2.5f, 3});
    ExpectNear(r.bounds().extents(), {across, 0.5f, across});
}
