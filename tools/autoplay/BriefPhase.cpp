/*
 * Turns the open mission brief into taps, one button at a time. Each frame Play asks Target which
 * button matters now, and presses it once it has been tappable in one place for kSteadyTime. A
 * press starts wait_, after which the same checks run afresh on whatever button Target then gives.
 */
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

BriefPhase::BriefPhase(engine::Handle<game::MissionBriefController> brief, bool videos)
    : brief_(std::move(brief)), videos_(videos) {}

engine::Button* BriefPhase::Target() const {
    if (!brief_)
        return nullptr;
    // The VIP job costs a video: without videos the autoplay player says no thanks.
    if (brief_->vipView && brief_->vipView->gameObject().activeInHierarchy()) {
        if (videos_ && !vipTried_ && brief_->vipView->takeJobBtn)
            return brief_->vipView->takeJobBtn.get();
        return brief_->vipView->noThanksBtn.get();
    }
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
    // lastPoint_ stays where the steady time began, so slow drift adds up: at 0.3 pixels a frame,
    // the second frame is 0.6 away and starts the time again.
    if (button != last_ || glm::distance(*point, lastPoint_) > 0.5f) {
        last_ = button;
        lastPoint_ = *point;
        steady_.Start(kSteadyTime);
        return;
    }
    if (steady_.Running(finger))
        return;
    finger.Press(*point);
    // Set by the tap itself, whether or not a video follows, so Target gives noThanksBtn next if
    // the offer is still up.
    if (brief_->vipView && button == brief_->vipView->takeJobBtn.get())
        vipTried_ = true;
    steady_.Start(kSteadyTime);
    wait_.Start(kRetryTime);
}

}  // namespace tools
