#pragma once

#include "engine/scene/Template.h"

namespace content {

// The boxes under the driver's seat: "SeatBoxEmpty" holds no hotwire steps and no lid.
void RegisterSeatBoxTemplates(engine::TemplateRegistry& templates);

}  // namespace content
