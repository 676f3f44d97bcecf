#pragma once

#include <vector>

namespace engine {
class GameObject;
}

namespace game {
class CrewMember;
}

namespace content {

// The crew that can be hired, standing round the back of the garage bay where the home camera
// sees them past a parked car: each a figure with its own clothes and stance, and a CrewMember
// named after its preference key ("Crew_Driver", ...). Built under `garage` (the garage's
// origin, see GarageShell.h); the members are returned in list order.
std::vector<game::CrewMember*> AddCrewFigures(engine::GameObject& garage);

}  // namespace content
