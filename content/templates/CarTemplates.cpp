#include "content/templates/CarTemplates.h"

#include <stdexcept>

#include "engine/base/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/heist/Car.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// The measurements that differ between models; everything else is laid out from them.
struct CarShape {
    const char* templateName;
    float alarmTime;  // seconds on the hotwire countdown
    float length;     // metres, bumper to bumper
    float width;
    float doorOffset;  // driver's door centre, forward of the car's centre
};

constexpr CarShape kShapes[] = {
    {"Hatchback", 45, 3.9f, 1.7f, 0.2f},
    {"Sedan", 50, 4.6f, 1.8f, 0.1f},
    {"MuscleCar", 55, 4.9f, 1.9f, 0.0f},
};

engine::Transform& Place(GameObject& parent, const char* name, Vector3 localPos,
                         Vector3 localEuler = Vector3(0)) {
    GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    go.transform().SetLocalPosition(localPos);
    go.transform().SetLocalEulerAngles(localEuler);
    return go.transform();
}

void BuildCar(GameObject& root, const CarShape& shape, const game::CarDetails& details) {
    auto& car = root.AddComponent<game::Car>();
    car.alarmTime = shape.alarmTime;
    car.carDetails = details;

    // The driver's side is the car's left (-X); the player works from outside it.
    const float side = -(shape.width / 2);
    car.carPositions.outsideDoor =
        &Place(root, "OutsideDoor", {side - 0.9f, 1.6f, shape.doorOffset}, {20, 90, 0});
    car.carPositions.wheelFix =
        &Place(root, "WheelFix", {side - 0.8f, 1.2f, shape.length * 0.3f}, {35, 90, 0});
    car.carPositions.underDriverSide =
        &Place(root, "UnderDriverSide", {side - 0.4f, 1.1f, shape.doorOffset}, {45, 90, 0});
    car.carPositions.wedgingPosition =
        &Place(root, "WedgingPosition", {side - 0.3f, 1.0f, shape.doorOffset}, {50, 90, 0});
    car.puzzleBoxPosition = &Place(root, "SeatBoxPlace", {side + 0.45f, 0.35f, shape.doorOffset});

    engine::Transform& garageCam = Place(root, "GarageCam", {0, 1.5f, -shape.length}, {10, 0, 0});
    car.outroReferences.garageCam = &garageCam.gameObject().AddComponent<engine::Camera>();
    car.outroReferences.garageCam->SetEnabled(false);
    car.outroReferences.garageCamEndPos =
        &Place(root, "GarageCamEnd", {0, 1.6f, -shape.length - 2});
}

}  // namespace

void RegisterCarTemplates(engine::TemplateRegistry& templates,
                          const std::map<std::string, game::CarDetails, std::less<>>& details) {
    for (const CarShape& shape : kShapes) {
        auto it = details.find(shape.templateName);
        if (it == details.end()) {
            throw std::runtime_error(std::string("car_details.json: ") + shape.templateName +
                                     ": missing");
        }
        const game::CarDetails* carDetails = &it->second;
        const CarShape* s = &shape;
        templates.Add(shape.templateName,
                      [s, carDetails](GameObject& root) { BuildCar(root, *s, *carDetails); });
    }
}

}  // namespace content
