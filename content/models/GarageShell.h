#pragma once

namespace engine {
class GameObject;
}

namespace content {

// The garage workshop around `garage`'s origin: floor with a painted bay, walls with the roller
// door at the +Z end (half raised onto the street), the roof ("GarageRoof", with its beams and
// strip lights, so hiding it opens the view from above), shelves, a workbench and the odd tyre
// and drum. The camera poses of the garage look into it from the -Z end.
void BuildGarageShell(engine::GameObject& garage);

}  // namespace content
