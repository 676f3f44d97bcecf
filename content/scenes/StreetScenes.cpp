#include <string>

#include "content/scenes/Scenes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/LevelReferences.h"

namespace content {

namespace {

struct StreetLayout {
    const char* name;
    engine::Vector3 carSpawn;
    float carYaw;  // the car is parked along the kerb
    engine::Vector3 playerStart;
    float playerYaw;
};

constexpr StreetLayout kStreets[kStreetSceneCount] = {
    {"Street_Kerbside", {2.5f, 0, 8}, 0, {0.5f, 1.7f, 0}, 10},
    {"Street_Corner", {-2.5f, 0, 10}, 180, {-0.5f, 1.7f, 1}, -12},
};

void BuildStreet(engine::Scene& scene, const StreetLayout& layout) {
    engine::GameObject& refsObject = scene.CreateGameObject("LevelReferences");
    auto& refs = refsObject.AddComponent<game::LevelReferences>();

    engine::GameObject& spawn = scene.CreateGameObject("CarSpawn", &refsObject.transform());
    spawn.transform().SetLocalPosition(layout.carSpawn);
    spawn.transform().SetLocalEulerAngles({0, layout.carYaw, 0});
    refs.carSpawnPos = &spawn.transform();

    engine::GameObject& start = scene.CreateGameObject("PlayerStart", &refsObject.transform());
    start.transform().SetLocalPosition(layout.playerStart);
    start.transform().SetLocalEulerAngles({0, layout.playerYaw, 0});
    refs.playerStartPosition = &start.transform();

    // The street itself (road, pavement, buildings, lamps) is drawn once the renderer exists;
    // the objects are laid out now so that the scene has its shape.
    for (const char* part : {"Road", "Pavement", "Buildings", "StreetLamps"}) {
        scene.CreateGameObject(part, &refsObject.transform());
    }
}

}  // namespace

void RegisterStreetScenes(engine::SceneRegistry& scenes) {
    for (int i = 0; i < kStreetSceneCount; ++i) {
        const StreetLayout* layout = &kStreets[i];
        scenes.Add(kFirstStreetScene + i, layout->name,
                   [layout](engine::Scene& scene) { BuildStreet(scene, *layout); });
    }
    // A plain backdrop for capturing footage; it carries the same references.
    static constexpr StreetLayout kGreenScreen{"GreenScreen", {0, 0, 6}, 0, {0, 1.7f, 0}, 0};
    scenes.Add(kFirstStreetScene + kStreetSceneCount, "GreenScreen",
               [](engine::Scene& scene) { BuildStreet(scene, kGreenScreen); });
}

}  // namespace content
