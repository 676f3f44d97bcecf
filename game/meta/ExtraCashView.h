#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The briefcase offer after a completed day: the day, the briefcase's cash, the video button
// that takes it and the button that leaves it.
class ExtraCashView : public engine::Component {
public:
    engine::Handle<engine::GameObject> bg;
    engine::Handle<engine::Text> dayTxt;
    engine::Handle<engine::Text> cashTxt;
    engine::Handle<engine::Button> extraCashBtn;
    engine::Handle<engine::Button> loseItBtn;

    void Show();
    void Hide();
};

}  // namespace game
