#pragma once

#include <map>
#include <string>

#include "engine/scene/Template.h"
#include "game/core/CarDetails.h"

namespace content {

// The stealable car models: "Hatchback", "Sedan" and "MuscleCar".
void RegisterCarTemplates(engine::TemplateRegistry& templates,
                          const std::map<std::string, game::CarDetails, std::less<>>& details);

}  // namespace content
