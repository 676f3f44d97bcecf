#include "tools/autoplay/BriefPhase.h"

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/meta/MissionBriefCarOptionView.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/MissionBriefView.h"
#include "game/meta/VIPView.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/PhaseKit.h"

namespace tools {

BriefPhase::BriefPhase(engine::Handle<game::MissionBriefController> brief)
    : brief_(std::move(brief)) {}

engine::Button* BriefPhase::Target() const {
    if (!brief_)
        return nullptr;
    // The VIP job costs a video: the autoplay player always says no thanks.
    if (brief_->vipView && brief_->vipView->gameObject().activeInHierarchy() &&
        brief_->vipView->noThanksBtn)
        return brief_->vipView->noThanksBtn.get();
    if (brief_->view && brief_->view->car && brief_->view->car->takeCar)
        return brief_->view->car->takeCar.get();
    return nullptr;
}

void BriefPhase::Play(Finger& finger) {
    if (BetweenTaps(finger, wait_))
        return;
    engine::Button* button = Target();
    const std::optional<engine::Vector2> point = button ? finger.TapPointOf(*button) : std::nullopt;
    if (!point) {
        steady_.Start(kSteadyTime);
        return;
    }
    if (button != last_ || glm::distance(*point, lastPoint_) > 0.5f) {
        last_ = button;
        lastPoint_ = *point;
        steady_.Start(kSteadyTime);
        return;
    }
    if (steady_.Running(finger))
        return;
    finger.Press(*point);
    steady_.Start(kSteadyTime);
    wait_.Start(kRetryTime);
}

}  // namespace tools
