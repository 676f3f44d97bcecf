#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Equipment.h"

namespace game {

class CircleHackController;
class SliderHackController;

// The hacking phone: the door's slider hack and the ignition's ring hack run on its two
// screens. The phone reads the finger itself (the hand does not follow it). Its screens are
// overlays kept over the model's display, so they ride along when the hand swings in.
class HackingPhone : public Equipment {
public:
    // Authored.
    engine::Handle<SliderHackController> sliderHackController;
    engine::Handle<CircleHackController> circleHackController;
    engine::Handle<engine::Transform> display;         // the display's centre on the model
    float displayWidth = 0.05f;                        // metres across the display
    engine::Handle<engine::RectTransform> screenRoot;  // both screens, laid out screenWidth wide
    float screenWidth = 600;                           // canvas units

    void LateUpdate() override;
    // Puts the screens over the display as the main camera sees it now.
    void PlaceScreens();
};

}  // namespace game
