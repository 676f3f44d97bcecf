#include "content/templates/CarTemplates.h"

#include <stdexcept>

#include "content/models/CarModels.h"
#include "engine/base/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/heist/Car.h"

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

engine::Transform& Place(GameObject& parent, const char* name, Vector3 localPos,
                         Vector3 localEuler = Vector3(0)) {
    GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    go.transform().SetLocalPosition(localPos);
    go.transform().SetLocalEulerAngles(localEuler);
    return go.transform();
}

void BuildCar(GameObject& root, const CarShape& shape, const CarModelSpec& model,
              const game::CarDetails& details) {
    auto& car = root.AddComponent<game::Car>();
    car.alarmTime = shape.alarmTime;
    car.carDetails = details;

    // The visible car comes first: the getaway finds the body among the first child's children.
    // Until the car paints itself for the mission it shows the model's first colour.
    BuildCarModel(root, model, model.paints[0]);

    // The driver's side is the car's left (-X); the player works from outside it.
    const float side = -(model.width / 2);
    const float door = model.doorCentre();
    car.carPositions.outsideDoor =
        &Place(root, "OutsideDoor", {side - 0.9f, 1.6f, door}, {20, 90, 0});
    car.carPositions.wheelFix =
        &Place(root, "WheelFix", {side - 0.8f, 1.2f, model.frontAxle}, {35, 90, 0});
    car.carPositions.underDriverSide =
        &Place(root, "UnderDriverSide", {side - 0.4f, 1.1f, door}, {45, 90, 0});
    car.carPositions.wedgingPosition =
        &Place(root, "WedgingPosition", {side - 0.3f, 1.0f, door}, {50, 90, 0});
    car.puzzleBoxPosition = &Place(root, "SeatBoxPlace", {side + 0.45f, 0.35f, door});

    engine::Transform& garageCam = Place(root, "GarageCam", {0, 1.5f, -model.length}, {10, 0, 0});
    car.outroReferences.garageCam = &garageCam.gameObject().AddComponent<engine::Camera>();
    car.outroReferences.garageCam->SetEnabled(false);
    car.outroReferences.garageCamEndPos =
        &Place(root, "GarageCamEnd", {0, 1.6f, -model.length - 2});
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
        const CarModelSpec* model = FindCarModel(shape.templateName);
        if (!model)
            throw std::logic_error(std::string("no car model named ") + shape.templateName);
        const game::CarDetails* carDetails = &it->second;
        const CarShape* s = &shape;
        templates.Add(shape.templateName, [s, model, carDetails](GameObject& root) {
            BuildCar(root, *s, *model, *carDetails);
        });
    }
}

}  // namespace content
