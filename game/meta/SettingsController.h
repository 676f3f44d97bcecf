#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"

namespace engine {
class Slider;
}

namespace game {

class SettingsView;

// The settings panel's logic: vibration through the haptics switch, sound and music through
// the audio manager's messages; each switch slides to its new side.
class SettingsController : public engine::Component {
public:
    // The slide takes a tenth of a second.
    static constexpr float kSlideSpeed = 10;

    engine::Handle<SettingsView> view;  // authored

    // Once per scene, by the game manager.
    void Init();

    void OnOpenSettings();
    void OnRumbleTapped();
    void OnSoundTapped();
    void OnMusicTapped();
    void OnCloseTapped();
    // Opens the consent dialog on its data settings.
    void OnPrivacyTapped();

private:
    void StopSliding();
    void Slide(const engine::Handle<engine::Slider>& toggle, float to);
    engine::Task SlideTo(engine::Handle<engine::Slider> toggle, float to);

    // One switch moves at a time; a tap stops whatever is still sliding.
    engine::TaskHandle slideTask_;
};

}  // namespace game
