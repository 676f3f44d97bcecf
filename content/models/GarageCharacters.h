#pragma once

namespace engine {
class GameObject;
}

namespace content {

// The crew waiting in the garage for the stolen car: a mechanic leaning on a wrench by the bay
// and a lookout with folded arms further in, both turned towards the bay. Built under `garage`
// (the garage's origin, see GarageShell.h) in a group that starts hidden; the group is returned.
engine::GameObject& AddGarageCharacters(engine::GameObject& garage);

}  // namespace content
