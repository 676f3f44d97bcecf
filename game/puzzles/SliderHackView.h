#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace game {

// The slider hack's screen on the phone: the round pips, the timing bar with its handle, the
// win zone over the bar, the padlock and the two backgrounds.
class SliderHackView : public engine::Component {
public:
    // Authored.
    std::vector<engine::Handle<engine::Image>> progressPoints;  // one per round
    engine::Handle<engine::Slider> timingBar;                   // value 0..1 is the handle
    engine::Handle<engine::Image> winZone;
    engine::Handle<engine::Animator> lockAnims;  // trigger "Unlocked"
    engine::Handle<engine::Image> successBackground;
    engine::Handle<engine::Image> normalBackground;

    // Stretches the zone over the bar from `start` to `end` (shares of its length).
    void SetWinZone(float start, float end);
    void ShowWinZone();
    void Show();
    void Hide();
    // The open padlock on the success background; pips and bar go.
    void Completed();
};

}  // namespace game
