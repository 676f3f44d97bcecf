#include "content/scenes/GetawayObject.h"

#include <string>

#include "content/audio/GameClips.h"
#include "content/models/CarModels.h"
#include "content/models/GarageCharacters.h"
#include "content/models/ModelKit.h"
#include "content/models/StreetBlock.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/MusicManager.h"
#include "game/getaway/CityBlock.h"
#include "game/getaway/OutroManager.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// Far off to the side of the heist streets and the garage, so no camera sees two of them.
constexpr Vector3 kGetawayOrigin{400, 0, 0};
constexpr int kBlocks = 10;  // end to end they make the leap of one block
static_assert(kBlocks * street::kBlockLength == game::CityBlock::kLeap);
// Blocks start this far behind the car, so the front shot looks down a street too.
constexpr float kFirstBlockZ = -3 * street::kBlockLength;
// A block leaps once the car is this far past its middle: well out of the front shot's
// hundred metres.
constexpr float kLeapTriggerZ = 4 * street::kBlockLength;
constexpr float kCarLaneX = 1.3f;  // the middle of the right-hand driving lane
constexpr float kCarSpeed = 12;    // metres per second, a brisk town getaway

// Outside the garage's roller door (z = 9), nose in; it rolls to the middle of the bay.
constexpr Vector3 kCarGaragePos{0, 0, 14};
constexpr Vector3 kGarageEndPos{0, 0, 2};

StreetBlockSpec GetawayBlockSpec(int index) {
    StreetBlockSpec s;
    s.seed = 401 + static_cast<std::uint32_t>(index) * 17;
    // Two junctions in the loop break up the run of fronts.
    if (index == 3 || index == 8) {
        s.crossStreet = true;
        s.crossZ = index == 3 ? -6.0f : 8.0f;
    }
    return s;
}

// Cars at the right-hand kerb only: the side shot films from the left-hand parking lane.
void AddParkedCars(GameObject& block, int index) {
    static const char* const kModels[] = {"Sedan", "Hatchback", "MuscleCar"};
    GameObject& parked = AddGroup(block, "ParkedCars");
    const float zs[] = {-13, 3, 15};
    for (int i = 0; i < 3; ++i) {
        if ((index + i) % 3 == 0)
            continue;  // gaps at the kerb
        const float z = zs[i];
        const StreetBlockSpec spec = GetawayBlockSpec(index);
        if (spec.crossStreet && z > spec.crossZ - 10 && z < spec.crossZ + 10)
            continue;
        const CarModelSpec* model = FindCarModel(kModels[(index + i) % 3]);
        if (model)
            AddParkedCar(parked, *model, index + i, {{street::kParkedCarX, 0, z}, {0, 0, 0}});
    }
}

void AddStreet(GameObject& getaway) {
    GameObject& street = AddGroup(getaway, "Street");
    for (int i = 0; i < kBlocks; ++i) {
        const float z = kFirstBlockZ + static_cast<float>(i) * street::kBlockLength;
        GameObject& block = AddGroup(street, "Block" + std::to_string(i + 1), {{0, 0, z}});
        BuildStreetBlock(block, GetawayBlockSpec(i));
        AddParkedCars(block, i);
        // The trigger rides with its block, so after a leap it waits ahead of the car again.
        auto& trigger = block.AddComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        trigger.center = {0, 1.5f, kLeapTriggerZ};
        trigger.size = {2 * street::kRoadHalfWidth, 3, 2};
        auto& body = block.AddComponent<engine::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        block.AddComponent<game::CityBlock>();
    }
}

}  // namespace

game::OutroManager& BuildGetaway(engine::Scene& scene, GameObject& garage,
                                 game::MusicManager& music, const GameClips& clips) {
    GameObject& getaway = scene.CreateGameObject("Getaway");
    getaway.transform().SetLocalPosition(kGetawayOrigin);
    // Hidden before anything wakes: the street and the drive exist only once a mission is won.
    getaway.SetActive(false);

    auto& outro = getaway.AddComponent<game::OutroManager>();
    outro.stepDuration = 2;
    outro.carSpeed = kCarSpeed;
    outro.outroStartPos = &AddGroup(getaway, "OutroStartPos", {{kCarLaneX, 0, 0}}).transform();
    outro.musicManager = &music;
    outro.clips = {clips.engineStart, clips.engineRev, clips.engineLaunch, clips.garageAmbience};

    auto& effects = getaway.AddComponent<engine::AudioSource>();
    outro.outroAS = &effects;
    auto& engineSound = AddGroup(getaway, "CarEngine").AddComponent<engine::AudioSource>();
    engineSound.SetClip(clips.engineIdle);
    engineSound.loop = true;
    outro.CarEngineAS = &engineSound;

    AddStreet(getaway);

    // The forecourt the car rolls in over, outside the roller door.
    engine::RenderWorld& render = RenderOf(garage);
    AddModel(garage, "Forecourt", render.meshes.Get("Cube"),
             {LookMaterial(render, palette::kAsphalt)},
             {{0, -0.05f, 17}, {0, 0, 0}, {16, 0.1f, 16}});
    outro.carGaragePos = &AddGroup(garage, "CarGaragePos", {kCarGaragePos}).transform();
    outro.garageEndPos = &AddGroup(garage, "GarageEndPos", {kGarageEndPos}).transform();
    outro.garageCharacters = &AddGarageCharacters(garage);
    return outro;
}

}  // namespace content
