#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// The car information pop-up's controls.
class CarInfoView : public engine::Component {
public:
    engine::Handle<engine::GameObject> holder;

    void Show();
    void Hide();
};

}  // namespace game
