/*
 * Extrapolates the handle's movement along the timing bar and presses once its next two positions
 * both fall well inside the win zone. A frame has to get past the settle pause and then the gap
 * between taps before the bar is read. The change since the last reading serves as the step for
 * both predictions.
 */
#include "tools/autoplay/SliderHackPhase.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/heist/ToolsHolder.h"
#include "game/puzzles/HackingPhone.h"
#include "game/puzzles/SliderHackController.h"
#include "game/puzzles/SliderHackView.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/PhaseKit.h"

namespace tools {

SliderHackPhase::SliderHackPhase(engine::Handle<game::ToolsHolder> hand, Pacer& pacer)
    : hand_(std::move(hand)), pacer_(pacer) {}

void SliderHackPhase::Play(Finger& finger) {
    if (settling_) {
        settling_ = false;
        settle_.Start(kSettleTime);
    }
    if (settle_.Running(finger))
        return;
    if (BetweenTaps(finger, wait_))
        return;
    const auto* phone = HeldTool<game::HackingPhone>(hand_);
    const game::SliderHackController* hack = phone ? phone->sliderHackController.get() : nullptr;
    const game::SliderHackView* view = hack ? hack->view.get() : nullptr;
    if (!view || !view->gameObject().activeInHierarchy() || !view->timingBar || !view->winZone)
        return;
    const engine::Slider& bar = *view->timingBar;
    const engine::Image& zone = *view->winZone;
    const float value = bar.value();
    // The starting value of -1 marks that there is no reading yet, so the first one gets a step of
    // 0. The reading is stored before the zone is checked, which keeps the step fresh while the
    // zone is hidden.
    const float step = lastValue_ < 0 ? 0 : value - lastValue_;
    lastValue_ = value;
    // A zone that is folding away or has not come back yet is not the one to aim at.
    const engine::RectTransform* zoneRect = zone.rectTransform();
    if (!bar.gameObject().activeInHierarchy() || !zoneRect || zone.color.a < 1 ||
        zone.transform().localScale().x < 1)
        return;
    const float start = zoneRect->anchorMin.x;
    const float end = zoneRect->anchorMax.x;
    const float margin = (end - start) * kEdgeMargin;
    // The tap lands next frame and is judged by the handle shown then, or a frame later.
    auto inside = [&](float v) { return v >= start + margin && v <= end - margin; };
    // For a zone from 0.4 to 0.6 the margin is 0.04, leaving 0.44 to 0.56. A handle at 0.45 with a
    // step of 0.03 is expected at 0.48 and 0.51, so the tap goes out.
    if (!inside(value + step) || !inside(value + 2 * step))
        return;
    const engine::RectTransform* barRect = bar.gameObject().GetComponent<engine::RectTransform>();
    finger.Press(barRect ? barRect->position() : finger.screenSize() * 0.5f);
    wait_.Start(pacer_.TapGap(kTapGap));
}

}  // namespace tools
