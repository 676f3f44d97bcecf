#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ColorBtn;

// The car collection's controls: the car's name, the browse arrows, the back button, the row
// of colour buttons, and the turning stage the models stand on.
class CarCollectionView : public engine::Component {
public:
    engine::Handle<engine::GameObject> holder;
    engine::Handle<engine::Text> carNameTxt;
    engine::Handle<engine::Button> leftBtn;
    engine::Handle<engine::Button> rightBtn;
    engine::Handle<engine::Button> backBtn;
    engine::Handle<engine::Transform> colorBtnsHolder;  // parents the colour buttons
    engine::Handle<engine::Transform> carHolder;        // parents the model instances; turns
    engine::Handle<engine::Transform> carStage;         // carHolder's parent
    float colorBtnSpacing = 150;                        // centre to centre, canvas units

    void Show();
    void Hide();
    // Centres the row of freshly made colour buttons under colorBtnsHolder, in order.
    void ArrangeColorButtons(const std::vector<ColorBtn*>& buttons) const;
};

}  // namespace game
