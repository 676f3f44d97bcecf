#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class GameObject;
class Mesh;
class RenderWorld;
}  // namespace engine

namespace content {

// The shape of one car model in metres, about the car's centre on the ground. The car faces +Z
// and its driver's side is -X. Profiles are side views, points as (z, y).
struct CarModelSpec {
    const char* name;
    float length;
    float width;
    float wheelRadius;
    float frontTyreWidth;
    float rearTyreWidth;
    float frontAxle;  // z of the axles
    float rearAxle;
    float bodyBottom;  // height of the sills and bumpers' lower edge
    float doorFront;   // z of the driver's door edges; the hinge is at the front
    float doorRear;
    // The body below the windows: from the rear lower corner over the top to the front lower
    // corner, both at bodyBottom (the wheel arches are cut out of the bottom edge).
    std::vector<engine::Vector2> bodyOutline;
    // The cabin: windscreen foot, roof front, roof rear, rear window foot.
    std::array<engine::Vector2, 4> cabin;
    std::span<const engine::Color> paints;

    float doorCentre() const { return (doorFront + doorRear) * 0.5f; }
    // The driver's seat, seen through the open door; the seat box stands on the floor under it.
    float driverX() const { return -width * 0.5f + 0.45f; }
    float driverSeatZ() const { return doorCentre() - 0.1f; }
    float floorTop() const { return bodyBottom + 0.1f; }
};

// "Hatchback", "Sedan" and "MuscleCar"; null for any other name.
const CarModelSpec* FindCarModel(std::string_view name);
const std::vector<CarModelSpec>& CarModelSpecs();

// The drawn parts of a built car.
struct CarModelParts {
    engine::GameObject* model = nullptr;       // the car's first child, holding the rest
    engine::GameObject* body = nullptr;        // painted, tagged "CarGO"
    engine::GameObject* doorHinge = nullptr;   // turns about Y at the door's front edge
    engine::GameObject* door = nullptr;        // painted
    engine::GameObject* doorWindow = nullptr;  // the door's glass, drawn on its own
    engine::GameObject* doorLock = nullptr;    // inside the door under the window, at its rear
    engine::GameObject* steeringWheel = nullptr;
    // Under the steering column, facing the driver's seat: where the ignition goes.
    engine::GameObject* ignitionMount = nullptr;
    // Front left, front right, rear left, rear right; all four roll forward turning the same way
    // about their local X.
    std::array<engine::GameObject*, 4> wheels{};
};

// Builds the visible car under `parent` (the car's root): body, cabin with glass, driver's
// door, lights and wheels, the body parts in `paint`. The meshes are shared by every car of
// the model and the paint by every car of that colour.
CarModelParts BuildCarModel(engine::GameObject& parent, const CarModelSpec& spec,
                            engine::Color paint);

// The wheel every car model shares: 1 wide along X with a diameter of 1, a rim on each face;
// tyre and rim are its two material slots.
std::shared_ptr<const engine::Mesh> CarWheelMesh(engine::RenderWorld& render);

}  // namespace content
