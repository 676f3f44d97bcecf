#pragma once

#include "engine/scene/Template.h"

namespace content {

// The boxes under the driver's seat. "SeatBoxEmpty" is the steel box with its lid held by four
// screws and a wedge point at the lid's top edge; the mission decides which of them opens it.
// It holds no hotwire steps yet. Also registers the lid's effects.
void RegisterSeatBoxTemplates(engine::TemplateRegistry& templates);

}  // namespace content
