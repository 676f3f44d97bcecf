#include <gtest/gtest.h>

#include <vector>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/SceneBatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// A camera at the origin looking along +Z over an empty scene; no GL needed.
struct SceneBatcherTest : testutil::OneSceneTest {
    Camera* camera = nullptr;
    SceneBatcher batcher;

    void SetUp() override {
        OneSceneTest::SetUp();
        engine.input.SetScreenSize(540, 960);
        camera = &scene->CreateGameObject("camera").AddComponent<Camera>();
    }

    MeshRenderer& Part(Vector3 position, std::shared_ptr<const Mesh> mesh = nullptr) {
        GameObject& go = scene->CreateGameObject("part");
        go.transform().SetPosition(position);
        go.AddComponent<MeshFilter>().mesh = mesh ? mesh : engine.render.meshes.Get("Cube");
        return go.AddComponent<MeshRenderer>();
    }

    void Collect() { batcher.Collect(engine.render, *camera); }
};

}  // namespace

TEST_F(SceneBatcherTest, PartsSharingMeshAndFaceStateFormOneBatch) {
    for (int i = 0; i < 20; ++i)
        Part({static_cast<float>(i % 5) - 2, 0, 10 + static_cast<float>(i / 5)}).material().color =
            {static_cast<float>(i) / 20, 0, 0, 1};
    Part({0, 2, 10}).material().doubleSided = true;
    Part({0, -2, 10}).transform().SetLocalScale({-1, 1, 1});  // mirrored: winds the other way
    Part({1, 2, 10}, engine.render.meshes.Get("Sphere"));
    Collect();
    ASSERT_EQ(batcher.opaque().size(), 4u);
    int twenty = 0;
    for (const MeshBatch& b : batcher.opaque())
        twenty += b.count == 20 ? 1 : 0;
    EXPECT_EQ(twenty, 1);
    EXPECT_EQ(batcher.instances().size(), 23u);
    // Each instance keeps its renderer's own colour.
    std::vector<float> reds;
    for (const MeshInstance& m : batcher.instances())
        reds.push_back(m.color.r);
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(std::find(reds.begin(), reds.end(), static_cast<float>(i) / 20), reds.end());
}

TEST_F(SceneBatcherTest, BlendedPartsFollowTheOpaqueOnesBackToFront) {
    // Neighbours in depth order merge only while they share a mesh: the sphere between the
    // cubes keeps them apart.
    for (const float z : {4.0f, 12.0f, 8.0f, 11.0f}) {
        Material& m =
            Part({0, 0, z}, engine.render.meshes.Get(z == 8 ? "Sphere" : "Cube")).material();
        m.renderMode = RenderMode::Transparent;
        m.color = {z, 0, 0, 0.5f};  // the depth, to read the order back
    }
    Part({0, 0, 6});
    Collect();
    ASSERT_EQ(batcher.opaque().size(), 1u);
    ASSERT_EQ(batcher.blended().size(), 3u);
    EXPECT_EQ(batcher.blended()[0].count, 2);
    EXPECT_EQ(batcher.blended()[0].first, 1);  // after the opaque instance
    std::vector<float> order;
    for (std::size_t i = 1; i < batcher.instances().size(); ++i)
        order.push_back(batcher.instances()[i].color.r);
    EXPECT_EQ(order, (std::vector<float>{12, 11, 8, 4}));
}

TEST_F(SceneBatcherTest, LeavesOutWhatTheCameraCannotSee) {
    Part({0, 0, 10});
    Part({0, 0, -10});                          // behind
    Part({200, 0, 10});                         // off to the side
    Part({0, 0, 900});                          // past the far plane
    Part({0, 0, 20}).gameObject().SetLayer(5);  // a layer the camera does not draw
    camera->cullingMask = ~(1u << 5);
    Collect();
    EXPECT_EQ(batcher.instances().size(), 1u);
    EXPECT_EQ(batcher.culled(), 3);
}

TEST_F(SceneBatcherTest, EachSubMeshDrawsWithItsOwnSlot) {
    MeshBuilder builder("two parts");
    builder.Append(primitives::Cube());
    builder.BeginSubMesh();
    builder.Append(primitives::Cube(), glm::translate(Matrix4(1.0f), Vector3(0, 1, 0)));
    auto mesh = std::make_shared<const Mesh>(builder.Build());
    MeshRenderer& r = Part({0, 0, 10}, mesh);
    auto red = std::make_shared<Material>("red", Color{1, 0, 0, 1});
    auto glass = std::make_shared<Material>("glass", Color{0, 0, 1, 0.3f});
    glass->renderMode = RenderMode::Transparent;
    r.sharedMaterials = {red, glass};
    Collect();
    ASSERT_EQ(batcher.opaque().size(), 1u);
    ASSERT_EQ(batcher.blended().size(), 1u);
    EXPECT_EQ(batcher.opaque()[0].subMesh, 0);
    EXPECT_EQ(batcher.blended()[0].subMesh, 1);
    EXPECT_EQ(batcher.instances()[1].color.b, 1);
}

TEST_F(SceneBatcherTest, LongPartsBatchByTheirPointLightsAndHighlight) {
    SceneLighting lights;
    lights.pointCount = 2;
    lights.pointPositions = {Vector4(-3, 0, 10, 1), Vector4(3, 0, 10, 1)};
    lights.pointRanges = {1.5f, 1.5f};
    // Taller than kVertexLitSize, so lit per pixel. Reached by the first light, by the second,
    // by none; one of each shines.
    const Vector3 tall{1, SceneBatcher::kVertexLitSize + 2, 1};
    const float xs[] = {-3, -3, 3, 3, 0, 0};
    for (int i = 0; i < 6; ++i) {
        MeshRenderer& r = Part({xs[i], 0, 10});
        r.transform().SetLocalScale(tall);
        r.material().smoothness = i % 2 ? 0.5f : 0.0f;
    }
    // An unlit part takes no light and no highlight whatever it stands in.
    MeshRenderer& unlitPart = Part({-3, 0, 11});
    unlitPart.transform().SetLocalScale(tall);
    Material& unlit = unlitPart.material();
    unlit.shading = Shading::Unlit;
    unlit.smoothness = 0.5f;
    batcher.Collect(engine.render, *camera, lights);
    std::vector<std::pair<int, bool>> keys;
    for (const MeshBatch& b : batcher.opaque()) {
        EXPECT_FALSE(b.vertexLit);
        EXPECT_EQ(b.count, b.pointMask == 0 && !b.specular ? 2 : 1);
        keys.emplace_back(b.pointMask, b.specular);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{
                        {0, false}, {0, true}, {1, false}, {1, true}, {2, false}, {2, true}}));
}

TEST_F(SceneBatcherTest, SmallPartsShareOneBatchWhateverLightsReachThem) {
    SceneLighting lights;
    lights.pointCount = 2;
    lights.pointPositions = {Vector4(-3, 0, 10, 1), Vector4(3, 0, 10, 1)};
    lights.pointRanges = {1.5f, 1.5f};
    const float xs[] = {-3, 3, 0};
    for (int i = 0; i < 3; ++i)
        Part({xs[i], 0, 10}).material().smoothness = i == 1 ? 0.5f : 0.0f;
    Part({0, 0, 12}).material().shading = Shading::Unlit;
    batcher.Collect(engine.render, *camera, lights);
    ASSERT_EQ(batcher.opaque().size(), 1u);
    const MeshBatch& b = batcher.opaque().front();
    EXPECT_TRUE(b.vertexLit);
    EXPECT_EQ(b.count, 4);
    // Every lamp of the view is summed per vertex; those out of reach add nothing.
    EXPECT_EQ(b.pointMask, 0b11);
    EXPECT_TRUE(b.specular);
}
