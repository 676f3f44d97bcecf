#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class Slider;
}  // namespace engine

namespace game {

// The settings panel: vibration, sound and music switches (sliders drawn as switches, each
// under its own button), privacy and close.
class SettingsView : public engine::Component {
public:
    engine::Handle<engine::GameObject> holder;
    engine::Handle<engine::Slider> rumbleToggle;
    engine::Handle<engine::Button> rumbleBtn;
    engine::Handle<engine::Slider> soundToggle;
    engine::Handle<engine::Button> soundBtn;
    engine::Handle<engine::Slider> musicToggle;
    engine::Handle<engine::Button> musicBtn;
    engine::Handle<engine::Button> privacyBtn;  // opens the consent dialog's data settings
    engine::Handle<engine::Button> closeBtn;

    void Show();
    void Hide();
};

}  // namespace game
