#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

// The car information pop-up's controls.
class CarInfoView : public engine::Component {
public:
    engine::Handle<engine::GameObject> holder;
    engine::Handle<engine::Button> closeBtn;

    void Show();
    void Hide();
};

}  // namespace game
