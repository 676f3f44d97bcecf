#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

// One colour button of the car collection: its image shows the colour, the lock icon covers a
// colour not collected yet.
class ColorBtn : public engine::Component {
public:
    engine::Handle<engine::Button> btn;
    engine::Handle<engine::GameObject> lockImg;
};

}  // namespace game
