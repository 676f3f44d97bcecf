#pragma once

#include "content/models/ModelKit.h"

namespace engine {
class GameObject;
}

namespace content {

struct CarModelSpec;

// The cross-section every street shares, in metres from the road's centre line; the road's
// surface is at y = 0 and the pavement's top at kPavementHeight.
namespace street {
inline constexpr float kRoadHalfWidth = 4.5f;  // a parking lane and a driving lane each way
inline constexpr float kParkingLine = 2.5f;    // the parking lane's inner edge
inline constexpr float kKerbWidth = 0.25f;
inline constexpr float kKerbHeight = 0.16f;
inline constexpr float kPavementHeight = 0.15f;
inline constexpr float kBuildingLine = 8.05f;  // the pavement's far edge, where fronts stand
inline constexpr float kParkedCarX = 3.45f;    // a parked car's centre, a hand from the kerb
inline constexpr float kLampX = 5.1f;          // lamp posts stand near the kerb
inline constexpr float kBlockLength = 40;      // ten blocks make the getaway's 400-unit loop
}  // namespace street

// A sodium street lamp with its foot at the placement: the arm reaches over the road along local
// -X (a lamp on the right of the road faces it unturned, one on the left turned 180°), and a
// pool of its light lies on the road and the pavement below the head.
engine::GameObject& AddStreetLamp(engine::GameObject& parent, const Placement& placement);
engine::GameObject& AddTree(engine::GameObject& parent, const Placement& placement);
engine::GameObject& AddHydrant(engine::GameObject& parent, const Placement& placement);
engine::GameObject& AddBin(engine::GameObject& parent, const Placement& placement);
// Shows red to the traffic coming along its local +Z.
engine::GameObject& AddTrafficLight(engine::GameObject& parent, const Placement& placement);
// A parked car for the street's look only (no Car): `model` built in its colour `paint`
// (wrapped), repainted in a random one of its colours before its first frame.
engine::GameObject& AddParkedCar(engine::GameObject& parent, const CarModelSpec& model, int paint,
                                 const Placement& placement);

}  // namespace content
