#pragma once

#include "content/models/ModelKit.h"

namespace engine {
class GameObject;
}

namespace content {

inline constexpr float kBuildingDepth = 10;

// The town's building designs: each is one shared mesh (walls, trim, dark and lit windows, a
// shop front or a lit doorway), so a street of them draws in a few batches.
int BuildingDesignCount();
float BuildingDesignWidth(int design);

// A building whose front stands on the placement's origin, facing its local -Z and reaching
// back along +Z. `width` stretches the design to fit its lot; `tint` (any number) picks one of
// the design's wall colours.
engine::GameObject& AddBuilding(engine::GameObject& parent, int design, int tint, float width,
                                Placement placement);

}  // namespace content
