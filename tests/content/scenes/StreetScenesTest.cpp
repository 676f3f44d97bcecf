#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/GameContent.h"
#include "content/models/CarModels.h"
#include "content/models/StreetFurniture.h"
#include "content/scenes/Scenes.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/flow/LevelReferences.h"
#include "game/heist/Car.h"

namespace {

using engine::Bounds;
using engine::Vector3;

// What a frame of the street may cost in mesh batches when everything is in view: the window
// keeps the rest of its 150 draw calls for the contact shadows, effects and the screens.
constexpr int kMeshBatchBudget = 100;
// The garage, loaded with the game scene, stands behind the street's buildings and is seen from
// its own camera poses: it is held to a budget of its own rather than the street's.
constexpr int kGarageBatchBudget = 50;
// Scene objects of a street, parked cars included (each has a working door, seat and wheel).
constexpr int kStreetObjectBudget = 360;

const char* const kCarTemplates[] = {"Hatchback", "Sedan", "MuscleCar"};

class StreetScenes : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    content::GameContent data;

    void SetUp() override { content::Install(engine, data, content::DefaultDataDir()); }
    void TearDown() override { game::GameEvents::Dispose(); }

    // The scenes are built and awake, but no frame runs: the game manager does not go on to
    // load a street of its own.
    engine::Scene& LoadStreet(int buildIndex) {
        engine.scenes.LoadSceneImmediate(content::kGameScene);
        return engine.scenes.LoadSceneImmediate(buildIndex, engine::LoadSceneMode::Additive);
    }
    engine::GameObject& PlaceCar(const game::LevelReferences& refs, const char* name) {
        engine::Transform& spawn = *refs.carSpawnPos;
        return spawn.scene().Instantiate(*engine.templates.Find(name), &spawn);
    }
};

// Draw calls if nothing were culled: opaque parts batch by mesh, sub-mesh and face state;
// blended parts are counted one each, as if no two neighbours merged.
bool UnderRootNamed(const engine::GameObject& go, const std::string& name) {
    const engine::GameObject* root = &go;
    while (root->parent())
        root = root->parent();
    return root->name() == name;
}

// Of the renderers under a root object named `garage` (true) or all the others (false).
int MeshBatchesWithEverythingInView(const engine::RenderWorld& world, bool garage = false) {
    std::set<std::tuple<const engine::Mesh*, int, bool, bool>> opaque;
    int blended = 0;
    for (engine::MeshRenderer* r : world.renderers()) {
        const engine::Mesh* mesh = r->mesh();
        if (!mesh || UnderRootNamed(r->gameObject(), "Garage") != garage)
            continue;
        const bool mirrored = glm::determinant(glm::mat3(r->transform().localToWorldMatrix())) < 0;
        for (int i = 0; i < mesh->subMeshCount(); ++i) {
            const int slot = std::min(i, static_cast<int>(r->sharedMaterials.size()) - 1);
            const engine::Material* m = slot >= 0 ? r->sharedMaterials[slot].get() : nullptr;
            if (m && m->isBlended())
                ++blended;
            else
                opaque.insert({mesh, i, m && m->doubleSided, mirrored});
        }
    }
    return static_cast<int>(opaque.size()) + blended;
}

int CountObjects(const engine::GameObject& go) {
    int n = 1;
    for (const auto& child : go.children())
        n += CountObjects(*child);
    return n;
}

// Where a ray from `from` towards `to` first enters `box`, as a share of the way (> 1: not
// before `to`).
float EntryAlong(Vector3 from, Vector3 to, const Bounds& box) {
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = to[axis] - from[axis];
        if (std::abs(d) < 1e-6f) {
            if (from[axis] < box.min[axis] || from[axis] > box.max[axis])
                return 2;
            continue;
        }
        float t0 = (box.min[axis] - from[axis]) / d, t1 = (box.max[axis] - from[axis]) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave ? enter : 2;
}

bool IsPartOf(const engine::GameObject& go, const engine::GameObject& root) {
    for (const engine::GameObject* at = &go; at; at = at->parent()) {
        if (at == &root)
            return true;
    }
    return false;
}

// Whether any corner of the renderer's mesh lies inside `box` (an L-shaped lamp's box may
// overhang a car its pole stands clear of).
bool ReachesInto(const engine::MeshRenderer& r, const Bounds& box) {
    if (!r.bounds().Intersects(box))
        return false;
    const engine::Matrix4 toWorld = r.transform().localToWorldMatrix();
    for (const Vector3& p : r.mesh()->positions) {
        if (box.Contains(Vector3(toWorld * engine::Vector4(p, 1))))
            return true;
    }
    return false;
}

// Renderers standing up from the ground (not the road, pavements, markings or light pools).
bool StandsUp(const engine::MeshRenderer& r) {
    const engine::Material* m = r.sharedMaterial();
    return r.bounds().max.y > content::street::kKerbHeight + 0.05f && !(m && m->isBlended());
}

class StreetScene : public StreetScenes, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Streets, StreetScene,
                         ::testing::Range(content::kFirstStreetScene,
                                          content::kFirstStreetScene + content::kStreetSceneCount));

}  // namespace

TEST_P(StreetScene, StaysWithinItsDrawAndObjectBudget) {
    engine::Scene& street = LoadStreet(GetParam());
    auto* refs = street.FindObjectOfType<game::LevelReferences>();
    ASSERT_NE(refs, nullptr);
    PlaceCar(*refs, "MuscleCar");

    const int batches = MeshBatchesWithEverythingInView(engine.render);
    EXPECT_LE(batches, kMeshBatchBudget) << street.name();
    EXPECT_LE(MeshBatchesWithEverythingInView(engine.render, true), kGarageBatchBudget);
    int objects = 0;
    for (const auto& root : street.rootObjects())
        objects += CountObjects(*root);
    EXPECT_LE(objects, kStreetObjectBudget) << street.name();
}

TEST_P(StreetScene, ParksTheCarAtTheKerbInViewOfThePlayer) {
    engine::Scene& street = LoadStreet(GetParam());
    auto* refs = street.FindObjectOfType<game::LevelReferences>();
    ASSERT_NE(refs, nullptr);
    ASSERT_TRUE(refs->carSpawnPos && refs->playerStartPosition);
    // Everything of the street hangs under the references' object, which the getaway hides.
    EXPECT_EQ(street.rootObjects().size(), 1u);

    // Measured across the street, in the street's own axes (its root may be turned in the world).
    const engine::Transform& streetRoot = refs->transform();
    const Vector3 spawn = streetRoot.InverseTransformPoint(refs->carSpawnPos->position());
    EXPECT_NEAR(spawn.y, 0, 1e-4f);
    EXPECT_NEAR(std::abs(spawn.x), content::street::kParkedCarX, 1e-4f) << "in the parking lane";
    // Parked along the kerb, its driver's side (-X of the car) towards the road.
    const Vector3 driverSide =
        streetRoot.InverseTransformDirection(refs->carSpawnPos->TransformDirection({-1, 0, 0}));
    EXPECT_LT(driverSide.x * spawn.x, -0.99f * std::abs(spawn.x));

    const Vector3 eye = refs->playerStartPosition->position();
    const Vector3 eyeInStreet = streetRoot.InverseTransformPoint(eye);
    // In the road on the car's side, just off the parking lane, a few steps from the car's end:
    // the walk to the driver's door or the front wheel runs along the car, never through it.
    EXPECT_GT(eyeInStreet.x * spawn.x, 0) << "on the car's side of the road";
    EXPECT_LT(std::abs(eyeInStreet.x), content::street::kParkingLine);
    EXPECT_NEAR(eyeInStreet.y, 1.7f, 0.01f) << "eyes over the road";
    EXPECT_GT(std::abs(eyeInStreet.z - spawn.z), 4.0f) << "a few steps from the car";
    EXPECT_LT(std::abs(eyeInStreet.z - spawn.z), 8.0f) << "a few steps from the car";

    for (const char* name : kCarTemplates) {
        SCOPED_TRACE(name);
        engine::GameObject& car = PlaceCar(*refs, name);
        Bounds carBox = car.GetComponentInChildren<engine::MeshRenderer>()->bounds();
        for (engine::MeshRenderer* r : engine.render.renderers()) {
            if (IsPartOf(r->gameObject(), car))
                carBox.Encapsulate(r->bounds());
        }
        const Vector3 target = carBox.center();
        const Vector3 look = refs->playerStartPosition->forward();
        EXPECT_LT(engine::math::Angle(look, target - eye), 5.0f) << "the player looks at the car";
        for (engine::MeshRenderer* r : engine.render.renderers()) {
            if (IsPartOf(r->gameObject(), car) || !StandsUp(*r) || &r->scene() != &street)
                continue;
            EXPECT_FALSE(ReachesInto(*r, carBox.Expanded(-0.05f)))
                << r->gameObject().name() << " stands in the car's place";
            // Nothing stands between the player's eyes and the middle of the car.
            EXPECT_GT(EntryAlong(eye, target, r->bounds()), 0.9f)
                << r->gameObject().name() << " hides the car";
        }
        engine.scenes.DestroyImmediate(car);
    }
}

TEST_F(StreetScenes, EveryBackdropSceneHasLevelReferences) {
    for (int index = content::kFirstStreetScene;
         index <= content::kFirstStreetScene + content::kStreetSceneCount; ++index) {
        engine::Scene& scene = engine.scenes.LoadSceneImmediate(index);
        auto* refs = scene.FindObjectOfType<game::LevelReferences>();
        ASSERT_NE(refs, nullptr) << scene.name();
        EXPECT_TRUE(refs->carSpawnPos) << scene.name();
        EXPECT_TRUE(refs->playerStartPosition) << scene.name();
    }
    EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "GreenScreen");
    // The game scene is no backdrop: it holds the garage and the game, not a street.
    engine::Scene& game = engine.scenes.LoadSceneImmediate(content::kGameScene);
    EXPECT_EQ(game.FindObjectOfType<game::LevelReferences>(), nullptr);
}

TEST_F(StreetScenes, CarModelsShowTheirFirstPaintOnTheBodyOnly) {
    engine::Scene& street = LoadStreet(content::kFirstStreetScene);
    auto* refs = street.FindObjectOfType<game::LevelReferences>();
    ASSERT_NE(refs, nullptr);
    for (const char* name : kCarTemplates) {
        SCOPED_TRACE(name);
        const content::CarModelSpec* model = content::FindCarModel(name);
        ASSERT_NE(model, nullptr);
        EXPECT_GE(model->paints.size(), 4u);
        EXPECT_LE(model->paints.size(), 6u);
        engine::GameObject& car = PlaceCar(*refs, name);
        ASSERT_NE(car.GetComponent<game::Car>(), nullptr);
        // The getaway finds the body among the children of the car's first child.
        const engine::GameObject& first = *car.children().front();
        const engine::GameObject* body = nullptr;
        for (const auto& child : first.children()) {
            if (child->CompareTag("CarGO"))
                body = child.get();
        }
        ASSERT_NE(body, nullptr);
        const engine::Color paint = model->paints[0];
        EXPECT_EQ(body->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color, paint);
        int painted = 0;
        std::vector<engine::MeshRenderer*> parts;
        car.GetComponentsInChildren(parts);
        for (engine::MeshRenderer* r : parts) {
            for (const auto& m : r->sharedMaterials)
                painted += m->color == paint;
        }
        EXPECT_EQ(painted, 2) << "the body and the driver's door";
        for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
            EXPECT_NE(street.Find(wheel), nullptr) << wheel;
        engine.scenes.DestroyImmediate(car);
    }
}

TEST_F(StreetScenes, GetawayBlocksJoinEndToEnd) {
    const engine::Template* block = engine.templates.Find("GetawayStreetBlock");
    ASSERT_NE(block, nullptr);
    engine::Scene& scene = engine.scenes.LoadSceneImmediate(content::kGameScene);
    engine::GameObject& a = scene.Instantiate(*block);
    engine::GameObject& b = scene.Instantiate(*block);
    b.transform().SetPosition({0, 0, content::street::kBlockLength});
    // The road of one ends where the next begins, and neither reaches into the other.
    const auto roadOf = [](engine::GameObject& go) {
        std::vector<engine::MeshRenderer*> parts;
        go.GetComponentsInChildren(parts);
        for (engine::MeshRenderer* r : parts) {
            if (r->gameObject().name() == "Road")
                return r->bounds();
        }
        return Bounds{};
    };
    EXPECT_NEAR(roadOf(a).max.z, roadOf(b).min.z, 1e-3f);
    EXPECT_NEAR(roadOf(a).size().z, content::street::kBlockLength, 1e-3f);
}
