#pragma once

namespace engine {
class GameObject;
}

namespace game {
class CarCollectionController;
class CarInfoController;
struct CarCollectionConfig;
}  // namespace game

namespace content {

// The car collection: its screen under the UI canvas (the car's name, browse arrows, the row of
// colour buttons and the back button), the colour button template, the silhouette material,
// and the showroom stage with its own camera, set apart under `garage` where nothing else is in
// sight of that camera. The camera draws the stage over the player's view of the garage.
void BuildCarCollectionScreen(engine::GameObject& ui, engine::GameObject& garage,
                              game::CarCollectionController& controller,
                              const game::CarCollectionConfig& config);

// The car information pop-up, hidden.
void BuildCarInfoScreen(engine::GameObject& ui, game::CarInfoController& controller);

}  // namespace content
