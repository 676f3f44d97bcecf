#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CrewMember;

// The crew menu's controls: the hire button (or, while hiring waits, the next-day sign), the
// back button, the cash bonus and the day hiring opens again, and the figures in the garage.
class CrewView : public engine::Component {
public:
    engine::Handle<engine::GameObject> holder;
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::Button> hireCrewBtn;
    engine::Handle<engine::Button> backBtn;
    engine::Handle<engine::GameObject> nextDayImg;
    engine::Handle<engine::Text> bonusTxt;
    engine::Handle<engine::Text> dayTxt;
    std::vector<engine::Handle<CrewMember>> members;  // in list order

    void Show();
    void Hide();
    bool IsShown() const;
};

}  // namespace game
