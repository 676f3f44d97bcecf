#pragma once

#include "engine/scene/Template.h"

namespace content {

// "GetawayStreetBlock": one block of night street (street::kBlockLength long along Z, centred
// on its root) with buildings, lamps and parked cars on both sides, for the getaway to lay end
// to end and leapfrog ahead of the car.
void RegisterStreetTemplates(engine::TemplateRegistry& templates);

}  // namespace content
