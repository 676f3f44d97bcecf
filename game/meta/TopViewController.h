#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The top bar's logic: the cash balance and showing or hiding the bar for now; progress, the
// count-up and the settings button come later.
class TopViewController : public engine::Component {
public:
    // Authored: the bar's root object (hidden until someone asks for the bar) and its balance
    // label.
    engine::Handle<engine::GameObject> view;
    engine::Handle<engine::Text> cashTxt;

    // `currCash` is the standard balance already formatted as text.
    void Init(const std::string& currCash);

    void Awake() override;
    void OnShowTopView();
    void OnHideTopView();
};

}  // namespace game
