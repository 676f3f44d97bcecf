#include <cmath>
#include <string>
#include <vector>

#include "content/models/CarModels.h"
#include "content/models/ModelKit.h"
#include "content/models/StreetBlock.h"
#include "content/scenes/NightLighting.h"
#include "content/scenes/Scenes.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/LevelReferences.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

struct ParkedCarPlace {
    const char* model;
    int paint;
    float z;
    bool right;  // the right-hand parking lane (cars facing +Z); else the left (facing -Z)
};

struct StreetLayout {
    const char* name;
    // The car stands in a parking lane against the kerb, facing along the street.
    Vector3 carSpawn;
    float carYaw;
    // The player's eyes, in the parking lane a few steps behind the car; they start looking at
    // it. From there the walk to its door or front wheel runs along the car's driver side: the
    // view turns with the car beside it and never sweeps over a shop front or through the car.
    Vector3 playerStart;
    std::vector<StreetBlockSpec> blocks;  // end to end from kFirstBlockZ along +Z
    std::vector<ParkedCarPlace> parked;
};

constexpr float kFirstBlockZ = -20;
constexpr float kEyeHeight = 1.7f;

StreetBlockSpec Plain(std::uint32_t seed) {
    StreetBlockSpec s;
    s.seed = seed;
    return s;
}

StreetBlockSpec WithCrossStreet(std::uint32_t seed, float crossZ) {
    StreetBlockSpec s = Plain(seed);
    s.crossStreet = true;
    s.crossZ = crossZ;
    return s;
}

const std::vector<StreetLayout>& Streets() {
    using street::kParkedCarX;
    static const std::vector<StreetLayout> streets = {
        {
            "Street_Kerbside",
            {kParkedCarX, 0, 8},
            0,
            {1.4f, kEyeHeight, 1.0f},
            {Plain(11), Plain(12), Plain(13)},
            {{"Sedan", 1, -3, true},
             {"MuscleCar", 3, 16.5f, true},
             {"Hatchback", 2, 24, true},
             {"Hatchback", 3, -4, false},
             {"Sedan", 0, 7, false},
             {"MuscleCar", 1, 20, false}},
        },
        {
            "Street_Corner",
            {-kParkedCarX, 0, 10},
            180,
            {-1.4f, kEyeHeight, 3.0f},
            {Plain(21), WithCrossStreet(22, 4), Plain(23)},
            {{"Hatchback", 1, -6, false},
             {"Sedan", 3, -13, false},
             {"Sedan", 4, 40, false},
             {"MuscleCar", 4, 0, true},
             {"Sedan", 2, 8, true},
             {"Hatchback", 0, 35, true}},
        },
    };
    return streets;
}

// The player's start pose: at its place, turned to look at the middle of the parked car.
Vector3 LookAtCar(const StreetLayout& layout) {
    const Vector3 target = layout.carSpawn + Vector3(0, 0.7f, 0);
    const Vector3 d = target - layout.playerStart;
    const float yaw = std::atan2(d.x, d.z) * engine::math::kRad2Deg;
    const float pitch = std::atan2(-d.y, std::hypot(d.x, d.z)) * engine::math::kRad2Deg;
    return {pitch, yaw, 0};
}

game::LevelReferences& AddLevelReferences(engine::Scene& scene, const StreetLayout& layout) {
    GameObject& refsObject = scene.CreateGameObject("LevelReferences");
    auto& refs = refsObject.AddComponent<game::LevelReferences>();

    GameObject& spawn = scene.CreateGameObject("CarSpawn", &refsObject.transform());
    spawn.transform().SetLocalPosition(layout.carSpawn);
    spawn.transform().SetLocalEulerAngles({0, layout.carYaw, 0});
    refs.carSpawnPos = &spawn.transform();

    GameObject& start = scene.CreateGameObject("PlayerStart", &refsObject.transform());
    start.transform().SetLocalPosition(layout.playerStart);
    start.transform().SetLocalEulerAngles(LookAtCar(layout));
    refs.playerStartPosition = &start.transform();
    return refs;
}

void BuildStreet(engine::Scene& scene, const StreetLayout& layout) {
    ApplyNightLighting(scene.engine().render.settings);
    // Everything of the street hangs under the references, so hiding their object for the
    // getaway hides the whole street.
    GameObject& refs = AddLevelReferences(scene, layout).gameObject();
    // The street runs along world X, so the parked car's driver door faces world +Z: the slim
    // jim's beeps measure distance across the door in the XY plane, ignoring Z as depth.
    refs.transform().SetLocalEulerAngles({0, 90, 0});

    GameObject& street = AddGroup(refs, "Street");
    float z = kFirstBlockZ;
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        const StreetBlockSpec& spec = layout.blocks[i];
        GameObject& block = AddGroup(street, "Block" + std::to_string(i + 1), {{0, 0, z}});
        BuildStreetBlock(block, spec);
        z += spec.length;
    }

    GameObject& parked = AddGroup(refs, "ParkedCars");
    for (const ParkedCarPlace& p : layout.parked) {
        const CarModelSpec* model = FindCarModel(p.model);
        if (!model)
            throw std::logic_error(std::string("street ") + layout.name + ": no car model " +
                                   p.model);
        const float x = p.right ? street::kParkedCarX : -street::kParkedCarX;
        AddParkedCar(parked, *model, p.paint, {{x, 0, p.z}, {0, p.right ? 0.0f : 180.0f, 0}});
    }
}

// A plain backdrop for capturing footage: chroma green all round, nothing else in view.
void BuildGreenScreen(engine::Scene& scene) {
    static const StreetLayout kLayout{"GreenScreen", {0, 0, 6}, 0, {0, kEyeHeight, 0}, {}, {}};
    engine::RenderSettings& settings = scene.engine().render.settings;
    settings.fog = false;
    settings.skyColor = palette::kChromaGreen.color;
    settings.ambientLight = {0.75f, 0.75f, 0.75f, 1};
    GameObject& refs = AddLevelReferences(scene, kLayout).gameObject();
    engine::RenderWorld& render = scene.engine().render;
    auto cube = render.meshes.Get("Cube");
    auto green = LookMaterial(render, palette::kChromaGreen);
    AddModel(refs, "Floor", cube, {green}, {{0, -0.05f, 6}, {0, 0, 0}, {60, 0.1f, 60}});
    AddModel(refs, "Backdrop", cube, {green}, {{0, 10, 30}, {0, 0, 0}, {60, 20, 0.1f}});
}

}  // namespace

void RegisterStreetScenes(engine::SceneRegistry& scenes) {
    const auto& streets = Streets();
    static_assert(kStreetSceneCount == 2);
    for (int i = 0; i < kStreetSceneCount; ++i) {
        const StreetLayout* layout = &streets[static_cast<std::size_t>(i)];
        scenes.Add(kFirstStreetScene + i, layout->name,
                   [layout](engine::Scene& scene) { BuildStreet(scene, *layout); });
    }
    scenes.Add(kFirstStreetScene + kStreetSceneCount, "GreenScreen", BuildGreenScreen);
}

}  // namespace content
