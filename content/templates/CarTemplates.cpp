#include "content/templates/CarTemplates.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "content/audio/GameClips.h"
#include "content/models/CarModels.h"
#include "content/models/DoorPuzzleParts.h"
#include "content/models/Effects.h"
#include "content/models/IgnitionParts.h"
#include "content/models/WheelClamp.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/data/DataError.h"
#include "game/getaway/WheelRotator.h"
#include "game/heist/Car.h"
#include "game/heist/Door.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// The template's own authored values; the shape and paints come from the model.
struct CarShape {
    const char* templateName;
    float alarmTime;  // seconds on the hotwire countdown
};

constexpr CarShape kShapes[] = {
    {"Hatchback", 45},
    {"Sedan", 50},
    {"MuscleCar", 55},
};

constexpr float kDoorOpenAngle = 65;      // degrees about the hinge, swinging out
constexpr float kDoorOpenSeconds = 0.9f;  // also how long the car waits before "door opened"
constexpr float kDrivingWheelSpin = 900;  // degrees per second, about the axle
constexpr float kGarageWheelSpin = 120;
constexpr int kOutroCameraDepth = 1;  // drawn over the player's camera while enabled

engine::Transform& Place(GameObject& parent, const char* name, Vector3 localPos,
                         Vector3 localEuler = Vector3(0)) {
    GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    go.transform().SetLocalPosition(localPos);
    go.transform().SetLocalEulerAngles(localEuler);
    return go.transform();
}

// A pose at `localPos` looking at `target`, both in the car's space.
engine::Transform& PlaceLooking(GameObject& parent, const char* name, Vector3 localPos,
                                Vector3 target) {
    engine::Transform& t = Place(parent, name, localPos);
    t.SetLocalRotation(engine::math::LookRotation(target - localPos));
    return t;
}

engine::Handle<engine::Camera> AddCamera(GameObject& parent, const char* name, Vector3 localPos,
                                         Vector3 target, float fieldOfView = 50) {
    auto& camera =
        PlaceLooking(parent, name, localPos, target).gameObject().AddComponent<engine::Camera>();
    camera.fieldOfView = fieldOfView;
    camera.farClipPlane = 100;
    camera.depth = kOutroCameraDepth;
    camera.SetEnabled(false);
    return &camera;
}

// The cash panel fills the middle of the screen while the car drives: these cameras keep the
// car in the band above it, by looking down past it.
// Between the top bar and the card's top edge.
constexpr float kDrivingCarHeight = 0.45f;  // of the half-height above the middle

engine::Handle<engine::Camera> AddDrivingCamera(GameObject& parent, const char* name,
                                                Vector3 localPos, Vector3 target,
                                                float fieldOfView) {
    engine::Handle<engine::Camera> camera = AddCamera(parent, name, localPos, target, fieldOfView);
    const float halfView = fieldOfView * 0.5f * engine::math::kDeg2Rad;
    const float drop = std::atan(kDrivingCarHeight * std::tan(halfView)) * engine::math::kRad2Deg;
    camera->transform().Rotate({drop, 0, 0});
    return camera;
}

// Closed, swinging open, and shut again (the getaway shuts it at once).
engine::AnimatorControllerPtr DoorController() {
    static const engine::AnimatorControllerPtr controller = [] {
        const char* hinge = "Model/Body/DoorHinge";
        auto open = std::make_shared<engine::AnimationClip>("CarDoorOpen", kDoorOpenSeconds);
        open->AddEulerTrack(hinge,
                            {{0, Vector3(0)},
                             {kDoorOpenSeconds * 0.3f, Vector3(0, kDoorOpenAngle * 0.15f, 0)},
                             {kDoorOpenSeconds, Vector3(0, kDoorOpenAngle, 0)}},
                            engine::KeyInterpolation::Smooth);
        auto shut = std::make_shared<engine::AnimationClip>("CarDoorShut", 0.1f);
        shut->AddEulerTrack(hinge, {{0, Vector3(0)}});

        auto c = std::make_shared<engine::AnimatorController>("CarDoor");
        c->AddTrigger("OpenDoor");
        c->AddTrigger("CloseDoor");
        // The car waits as long as the state it leaves lasts, so the closed state is as long as
        // the swing.
        c->AddState({.name = "Closed", .length = kDoorOpenSeconds, .loop = true});
        c->AddState({.name = "OpenDoor", .clip = open});
        c->AddState({.name = "CloseDoor", .clip = shut});
        c->AddAnyStateTransition("OpenDoor",
                                 {.conditions = {engine::AnimatorCondition::Trigger("OpenDoor")}});
        c->AddAnyStateTransition("CloseDoor",
                                 {.conditions = {engine::AnimatorCondition::Trigger("CloseDoor")}});
        return c;
    }();
    return controller;
}

// Dust and a few sparks off the lock as the door springs open.
void BuildDoorOpenVFX(GameObject& root) {
    AddBurst(root, {.count = 18,
                    .maxParticles = 24,
                    .duration = 0.4f,
                    .lifetime = 0.5f,
                    .speed = 1.2f,
                    .size = 0.035f,
                    .endSize = 0.005f,
                    .from = {1.0f, 0.85f, 0.45f, 1},
                    .to = {0.6f, 0.55f, 0.5f, 0},
                    .gravity = 0.6f,
                    .shapeRadius = 0.03f});
}

// Tyre smoke at a rear wheel's contact patch, with the skid mark it leaves.
engine::Handle<engine::ParticleSystem> AddTireScreech(GameObject& model, const char* name,
                                                      Vector3 localPos, float tyreWidth) {
    // Pointing back and up, so the smoke rolls out behind the wheel.
    engine::Transform& at = Place(model, name, localPos, {-30, 180, 0});
    auto& smoke = at.gameObject().AddComponent<engine::ParticleSystem>();
    smoke.playOnAwake = false;
    smoke.looping = true;
    smoke.duration = 1;
    smoke.maxParticles = 120;
    smoke.emissionRate = 60;
    smoke.lifetime = 1.6f;
    smoke.startSpeed = 1.5f;
    smoke.startSize = 0.35f;
    smoke.endSize = 1.6f;
    smoke.startColor = {0.75f, 0.75f, 0.78f, 0.55f};
    smoke.endColor = {0.5f, 0.5f, 0.55f, 0};
    smoke.gravityModifier = -0.05f;
    smoke.shapeAngle = 30;
    smoke.shapeRadius = 0.1f;
    engine::Transform& mark = Place(at.gameObject(), "SkidMark", {0, 0, 0});
    mark.SetRotation(engine::math::Euler(90, 0, 0));
    auto& trail = mark.gameObject().AddComponent<engine::TrailRenderer>();
    trail.time = 3;
    trail.startWidth = tyreWidth;
    trail.endWidth = tyreWidth;
    trail.startColor = {0.03f, 0.03f, 0.03f, 0.8f};
    trail.endColor = {0.03f, 0.03f, 0.03f, 0};
    trail.emitting = false;
    return &smoke;
}

void BuildDoor(game::Car& car, const CarModelParts& parts, const CarModelSpec& model) {
    const DoorPuzzleParts puzzles = AddDoorPuzzleParts(*parts.doorWindow, *parts.doorLock);
    if (puzzles.lock)
        puzzles.lock->carAudioSource = car.carAudioSource;

    // The seam the slim jim works in: the door's outer face.
    const float length = model.doorFront - model.doorRear;
    const float belt = parts.doorLock->transform().localPosition().y + 0.16f;
    engine::Transform& seam = Place(*parts.doorHinge, "DoorSeam",
                                    {-0.02f, (model.bodyBottom + belt) * 0.5f, -length * 0.5f});
    auto& col = seam.gameObject().AddComponent<engine::BoxCollider>();
    col.size = {0.06f, belt - model.bodyBottom, length};
    col.SetEnabled(false);  // on only for a slim jim mission
    auto& door = seam.gameObject().AddComponent<game::Door>();
    door.doorHinge = &parts.doorHinge->transform();
    door.window = puzzles.window;
    door.doorLock = puzzles.lock;
    door.col = &col;
    car.door = &door;
}

void BuildNavigation(game::Car& car, GameObject& root, const CarModelSpec& model) {
    // The driver's side is the car's left (-X); the player works from outside it.
    const float side = -(model.width / 2);
    const float door = model.doorCentre();
    const Vector3 box(model.driverX(), model.floorTop() + 0.12f, model.driverSeatZ());
    // Far enough out that the whole door fits a portrait view, for the slim jim's search.
    car.carPositions.outsideDoor =
        &PlaceLooking(root, "OutsideDoor", {side - 1.5f, 1.45f, door}, {side, 0.8f, door});
    car.carPositions.wheelFix =
        &PlaceLooking(root, "WheelFix", {side - 0.85f, 1.2f, model.frontAxle - 0.35f},
                      {side + 0.1f, model.wheelRadius, model.frontAxle});
    car.carPositions.underDriverSide =
        &PlaceLooking(root, "UnderDriverSide", {side - 0.5f, 1.05f, door - 0.15f}, box);
    car.carPositions.wedgingPosition =
        &PlaceLooking(root, "WedgingPosition", {side - 0.3f, 0.9f, door - 0.1f}, box);
    // The seat box brings its own; this one is only used without a box.
    car.carPositions.closerToBox =
        &PlaceLooking(root, "CloserToBox", {side - 0.05f, 0.95f, box.z}, box);
    car.puzzleBoxPosition = &Place(root, "SeatBoxPlace", {box.x, model.floorTop(), box.z});
}

void BuildOutro(game::Car& car, GameObject& root, const CarModelParts& parts,
                const CarModelSpec& model) {
    game::OutroReferences& outro = car.outroReferences;
    // Front left, front right, rear left, rear right as the model builds them.
    engine::Handle<game::WheelRotator>* slots[4] = {&outro.wheelFL, &outro.wheelFR, &outro.wheelRL,
                                                    &outro.wheelRR};
    for (std::size_t i = 0; i < 4; ++i) {
        auto& rotator = parts.wheels[i]->AddComponent<game::WheelRotator>();
        rotator.rotationSpeed = {kDrivingWheelSpin, 0, 0};
        rotator.SetEnabled(false);
        *slots[i] = &rotator;
    }
    outro.garageWheelSpeed = {kGarageWheelSpin, 0, 0};
    const float tyreX = model.width * 0.5f - model.rearTyreWidth * 0.5f;
    outro.tireScreechRL = AddTireScreech(*parts.model, "TireScreechRL",
                                         {-tyreX, 0.02f, model.rearAxle}, model.rearTyreWidth);
    outro.tireScreechRR = AddTireScreech(*parts.model, "TireScreechRR",
                                         {tyreX, 0.02f, model.rearAxle}, model.rearTyreWidth);

    // Framed for a portrait screen: each shot keeps the whole car in its narrow width.
    const float half = model.length * 0.5f;
    const float side = model.width * 0.5f;
    // High behind, the car in the upper half and the road ahead; the rev gauge sits below.
    outro.overheadCamera =
        AddCamera(root, "OverheadCamera", {0, 3.6f, -half - 5.5f}, {0, -0.2f, -1.5f}, 55);
    // The burnout, the last moment before the cash panel comes up: low at the rear quarter, the
    // smoking rear wheel near and the whole car beyond it, clear of the smoke's cloud.
    outro.wheelCamera = AddCamera(root, "WheelCamera", {-side - 2.2f, 0.8f, -half - 1.6f},
                                  {0.1f, 0.6f, half * 0.35f}, 55);
    // The driving shots, from the road (lamps, trees and hydrants stand on the pavements): a
    // front three-quarter from the empty left-hand lane, then behind and ahead.
    outro.sideCamera =
        AddDrivingCamera(root, "SideCamera", {-side - 4.0f, 1.8f, half + 5}, {0, 0.6f, 0.5f}, 60);
    outro.backCamera =
        AddDrivingCamera(root, "BackCamera", {-0.6f, 2.2f, -half - 7.5f}, {0, 0.7f, 0}, 55);
    outro.frontCamera =
        AddDrivingCamera(root, "FrontCamera", {-0.6f, 1.6f, half + 7.5f}, {0, 0.6f, 0}, 55);
    // Below the garage's half-raised roller door, following the car in and drifting back.
    outro.garageCam =
        AddCamera(root, "GarageCam", {0, 1.9f, -model.length - 2.5f}, {0, 0.5f, 0.5f}, 60);
    outro.garageCamEndPos = &Place(root, "GarageCamEnd", {0, 1.95f, -model.length - 4.5f});

    // What the getaway's street blocks feel as the car drives into them. Off until the getaway:
    // in the street it would stand in the way of every tap on the car.
    auto& getawayBody = root.AddComponent<engine::BoxCollider>();
    getawayBody.isTrigger = true;
    getawayBody.center = {0, 0.7f, 0};
    getawayBody.size = {model.width, 1.4f, model.length};
    getawayBody.SetEnabled(false);
}

void BuildCar(GameObject& root, const CarShape& shape, const CarModelSpec& model,
              const game::CarDetails& details, const engine::Template& doorOpenVFX) {
    auto& car = root.AddComponent<game::Car>();
    car.alarmTime = shape.alarmTime;
    car.carDetails = details;
    car.carColors.assign(model.paints.begin(), model.paints.end());
    car.doorOpenVFX = &doorOpenVFX;

    // The visible car comes first: the getaway finds the body among the first child's children.
    // Until the car paints itself for the mission it shows the model's first colour.
    const CarModelParts parts = BuildCarModel(root, model, model.paints[0]);
    car.carPartRenderers = {parts.body->GetComponent<engine::MeshRenderer>(),
                            parts.door->GetComponent<engine::MeshRenderer>()};
    car.steeringWheel = parts.steeringWheel;
    car.ignition = &AddIgnitionParts(*parts.ignitionMount, model.name);
    car.wheelBoot = &AddWheelClamp(root, model);

    auto& audio = root.AddComponent<engine::AudioSource>();
    car.carAudioSource = &audio;
    car.doorOpeningAudio = SharedGameClips().doorOpen;
    car.animator = &root.AddComponent<engine::Animator>(DoorController());

    BuildDoor(car, parts, model);
    BuildNavigation(car, root, model);
    BuildOutro(car, root, parts, model);
}

}  // namespace

void RegisterCarTemplates(engine::TemplateRegistry& templates,
                          const std::map<std::string, game::CarDetails, std::less<>>& details) {
    const engine::Template& doorOpenVFX = templates.Add("DoorOpenVFX", BuildDoorOpenVFX);
    for (const CarShape& shape : kShapes) {
        auto it = details.find(shape.templateName);
        if (it == details.end()) {
            throw game::DataError(std::string("car_details.json: ") + shape.templateName +
                                  ": missing");
        }
        const CarModelSpec* model = FindCarModel(shape.templateName);
        if (!model)
            throw std::logic_error(std::string("no car model named ") + shape.templateName);
        const game::CarDetails* carDetails = &it->second;
        const CarShape* s = &shape;
        const engine::Template* vfx = &doorOpenVFX;
        templates.Add(shape.templateName, [s, model, carDetails, vfx](GameObject& root) {
            BuildCar(root, *s, *model, *carDetails, *vfx);
        });
    }
}

}  // namespace content
