/*
 * Simulates ropes in a one-scene engine and checks both the particles and the tube mesh drawn
 * around them. The fixture places two anchor objects, and MakeRope hangs a rope from the first
 * and, on request, pins it to the second. Tests then step the engine in fixed frames, so the
 * results do not depend on real time, and read particle positions in world space.
 */
#include "engine/rope/Rope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rope/RopeMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// At this step 240 frames give a rope 4 s to settle, and 30 frames are half a second.
constexpr float kFrame = 1.0f / 60;

// A loom point and a loose end 0.3 m apart, joined by a rope of `length`.
struct RopeFixture : testutil::OneSceneTest {
    GameObject* loom = nullptr;
    GameObject* end = nullptr;

    void SetUp() override {
        // Goes first, because the objects below are created in the scene.
        OneSceneTest::SetUp();
        loom = &scene->CreateGameObject("Loom");
        end = &scene->CreateGameObject("End");
        end->transform().SetPosition({0.3f, 0, 0});
    }
    // Builds the rope, its mesh renderer and its tube on one object through a template, then
    // instantiates it. With `pinEnd` false the end anchor stays unset and the last particle hangs
    // free.
    Rope& MakeRope(float length, bool pinEnd, int segments = 12) {
        // The builder refers to the arguments of this call, so the template is meant for the one
        // Instantiate below and not for later reuse.
        const Template& t =
            engine.templates.Add("rope " + std::to_string(++made_), [&](GameObject& root) {
                Rope& rope = root.AddComponent<Rope>();
                rope.startAnchor = &loom->transform();
                if (pinEnd)
                    rope.endAnchor = &end->transform();
                rope.length = length;
                rope.segmentCount = segments;
                root.AddComponent<MeshRenderer>();
                root.AddComponent<RopeMeshRenderer>();
            });
        return *scene->Instantiate(t).GetComponent<Rope>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
    static float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }

private:
    // Gives each template a name of its own, "rope 1", "rope 2" and so on, when a test makes
    // several ropes.
    int made_ = 0;
};

}  // namespace

TEST_F(RopeFixture, ASlackRopeSagsBetweenItsPinnedEndsAndKeepsItsLength) {
    Rope& rope = MakeRope(0.45f, true);
    Frames(240);
    const int last = rope.particleCount() - 1;
    EXPECT_FLOAT_EQ(Distance(rope.particle(0), loom->transform().position()), 0);
    EXPECT_FLOAT_EQ(Distance(rope.particle(last), end->transform().position()), 0);
    // Two straight halves of 0.225 m over a half gap of 0.15 m would reach down about 0.168 m. A
    // curved rope hangs a little higher, so 0.1 m leaves room for that.
    EXPECT_LT(rope.particle(last / 2).y, -0.1f) << "the middle hangs below the ends";
    float total = 0;
    for (int i = 0; i < last; ++i)
        total += Distance(rope.particle(i), rope.particle(i + 1));
    // Summing the gaps between neighbours shows whether the constraints let the rope stretch.
    // About 2 % of error is accepted.
    EXPECT_NEAR(total, 0.45f, 0.01f);
}

TEST_F(RopeFixture, AFreeEndHangsStraightDownFromTheLoom) {
    Rope& rope = MakeRope(0.2f, false);
    end->transform().SetPosition({5, 5, 5});  // not attached: moving it changes nothing
    Frames(240);
    const Vector3 tip = rope.particle(rope.particleCount() - 1);
    EXPECT_NEAR(tip.x, 0, 1e-3f);
    // The loom is at the origin, so a rope of 0.2 m hanging straight ends at y = -0.2.
    EXPECT_NEAR(tip.y, -0.2f, 0.01f);
}

TEST_F(RopeFixture, ADraggedEndIsFollowedInTheSameFrame) {
    Rope& rope = MakeRope(0.6f, true);
    Frames(30);
    // About 0.37 m from the loom, within reach of the 0.6 m rope, so both pins can hold.
    end->transform().SetPosition({0.1f, 0.2f, 0.3f});
    Frames(1);
    EXPECT_FLOAT_EQ(Distance(rope.particle(rope.particleCount() - 1), {0.1f, 0.2f, 0.3f}), 0);
}

TEST_F(RopeFixture, ADisabledRopeStandsStill) {
    Rope& rope = MakeRope(0.45f, true);
    rope.SetEnabled(false);
    // Read after disabling and before any step. The later comparison is exact, so even a slight
    // drift would fail.
    const Vector3 before = rope.particle(6);
    Frames(30);
    EXPECT_EQ(rope.particle(6), before);
    rope.SetEnabled(true);
    Frames(30);
    EXPECT_NE(rope.particle(6), before);
}

// Each particle gets a ring of 5 vertices, and each gap between rings 5 quads of two triangles.
// Nine particles would give 45 vertices and 80 triangles, with no caps and no doubled seam vertex.
TEST_F(RopeFixture, TheTubeSurroundsEveryParticleAtItsRadius) {
    Rope& rope = MakeRope(0.45f, true, 8);
    rope.transform().SetPosition({1, 2, 3});  // the tube is drawn in the rope object's space
    auto& tube = *rope.gameObject().GetComponent<RopeMeshRenderer>();
    tube.radius = 0.01f;
    tube.sides = 5;
    Frames(20);
    const Mesh& mesh = *tube.mesh();
    // Must hold before the loops below index into the positions, hence ASSERT and not EXPECT.
    ASSERT_EQ(mesh.vertexCount(), rope.particleCount() * 5);
    EXPECT_EQ(mesh.triangleCount(), (rope.particleCount() - 1) * 5 * 2);
    for (int r = 0; r < rope.particleCount(); ++r) {
        for (int s = 0; s < 5; ++s) {
            // Vertices are stored ring by ring, so side s of particle r is at r * 5 + s. They are
            // taken to world space because the particles are already there, while the object
            // itself has been moved.
            const Vector3 world = rope.transform().TransformPoint(
                mesh.positions[static_cast<std::size_t>(r * 5 + s)]);
            EXPECT_NEAR(Distance(world, rope.particle(r)), 0.01f, 1e-4f) << r << "," << s;
        }
    }
}

TEST_F(RopeFixture, ATubeWithNoInstanceIsEmptyUntilAskedToDrawOne) {
    Rope& rope = MakeRope(0.45f, true);
    auto& tube = *rope.gameObject().GetComponent<RopeMeshRenderer>();
    tube.instanceCount = 0;
    Frames(2);
    EXPECT_EQ(tube.mesh()->vertexCount(), 0);
    // The revision changes when the mesh is rewritten, so an equal value two frames later shows it
    // was left alone.
    const auto revision = tube.mesh()->revision();
    Frames(2);
    EXPECT_EQ(tube.mesh()->revision(), revision) << "an empty tube is not rewritten every frame";
    tube.instanceCount = 1;
    // Fills the mesh at once, without waiting for a frame.
    tube.RebuildMesh();
    EXPECT_EQ(tube.mesh()->vertexCount(), rope.particleCount() * tube.sides);
}
