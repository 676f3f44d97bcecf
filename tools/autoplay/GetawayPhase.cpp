/*
 * Plays the end of a mission in stages that only move forward: rev and release the car, collect
 * the cash, then leave the progress panel. Play picks the stage's code each frame from what the
 * level-complete view shows, and the two panel stages tap through TapWhenSteady. Those stages
 * share tapped_, which means that the tap that leaves the panel is done and only its disappearance
 * is awaited. It has to be cleared on the way from Collect to Progress, or the second panel would
 * never be tapped.
 */
#include "tools/autoplay/GetawayPhase.h"

#include <optional>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/getaway/OutroManager.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/LevelCompleteView.h"
#include "game/meta/UnlockToastView.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/HomeOffersPlay.h"
#include "tools/autoplay/PhaseKit.h"

namespace tools {

namespace {

bool Shown(const engine::Handle<engine::GameObject>& bg) {
    return bg && bg->activeInHierarchy();
}

}  // namespace

GetawayPhase::GetawayPhase(engine::Handle<game::LevelCompleteController> screen, bool videos)
    : screen_(std::move(screen)), videos_(videos) {}

const char* GetawayPhase::name() const {
    switch (stage_) {
        case Stage::Rev:
            return "revving";
        case Stage::Collect:
            return "cash panel";
        case Stage::Progress:
            return "progress panel";
        case Stage::Done:
            break;
    }
    return "getaway done";
}

void GetawayPhase::Play(Finger& finger) {
    // Rev dereferences the view without a check of its own and relies on this one.
    const game::LevelCompleteView* view = screen_ ? screen_->view.get() : nullptr;
    if (!view)
        return;
    switch (stage_) {
        case Stage::Rev:
            Rev(finger);
            return;
        case Stage::Collect:
            if (BetweenTaps(finger, wait_))
                return;
            // The panel comes back at every back shot while it is open; any showing will do.
            if (!Shown(view->view1Data.bg)) {
                // Each new showing of the panel gets its full reading time again.
                reading_ = false;
                if (tapped_) {
                    tapped_ = false;
                    stage_ = Stage::Progress;
                }
                return;
            }
            if (!reading_) {
                reading_ = true;
                read_.Start(kReadTime);
            }
            if (read_.Running(finger))
                return;
            if (videoWait_.Running(finger))
                return;
            // A negative breaksAtTap_ means no multiply tap awaits its outcome. Otherwise, once
            // videoWait_ has run out, the break count decides: 2 before and 3 now sets tapped_,
            // while still 2 leaves it false and the next button is tapped as usual.
            if (breaksAtTap_ >= 0) {
                // A paid multiply leaves the panel by itself: no collect tap after it.
                tapped_ = BreaksShown(finger.engine()) > breaksAtTap_;
                breaksAtTap_ = -1;
                return;
            }
            if (videos_ && !multiplyTried_ && view->view1Data.multiplyBtn &&
                view->view1Data.multiplyBtn->gameObject().activeInHierarchy()) {
                // Counted before the tap, so that a break the tap brings up shows as a rise.
                const int before = BreaksShown(finger.engine());
                if (TapWhenSteady(finger, view->view1Data.multiplyBtn.get())) {
                    multiplyTried_ = true;
                    breaksAtTap_ = before;
                    videoWait_.Start(kVideoSettleTime);
                }
                // Returns even when no tap was made: while the multiply button is showing and
                // untried, the next button must not be tapped first.
                return;
            }
            // One tap only: a second one while the panel leaves would collect again.
            if (!tapped_)
                tapped_ = TapWhenSteady(finger, view->view1Data.nextBtn.get());
            return;
        case Stage::Progress: {
            if (BetweenTaps(finger, wait_))
                return;
            const game::UnlockToastView* toast = screen_->unlockToastView.get();
            const bool toastUp = toast && toast->gameObject().activeInHierarchy();
            if (tapped_) {
                // Both must be gone, because the claim or next tap may leave either one on screen
                // for a while.
                if (!toastUp && !Shown(view->view2Data.bg))
                    stage_ = Stage::Done;
                return;
            }
            if (videoWait_.Running(finger))
                return;
            // A toast over the panel rules out the bonus, so the claim goes first.
            if (videos_ && !bonusTried_ && !toastUp && Shown(view->view2Data.bg) &&
                view->view2Data.bonusProgBtn &&
                view->view2Data.bonusProgBtn->gameObject().activeInHierarchy()) {
                if (TapWhenSteady(finger, view->view2Data.bonusProgBtn.get())) {
                    bonusTried_ = true;
                    videoWait_.Start(kVideoSettleTime);
                }
                return;
            }
            // A filled bar shows its unlock, whose claim leaves the panel too.
            if (toastUp)
                tapped_ = TapWhenSteady(finger, toast->claimBtn.get());
            else if (Shown(view->view2Data.bg))
                tapped_ = TapWhenSteady(finger, view->view2Data.nextBtn.get());
            return;
        }
        case Stage::Done:
            return;
    }
}

// Holds the finger down until the label reads kReleaseText. Both ways out, the label and the panel
// vanishing under a held finger, lead to Collect; a panel that is not up yet with the finger up
// just waits.
void GetawayPhase::Rev(Finger& finger) {
    const game::LevelCompleteView& view = *screen_->view;
    if (!Shown(view.view0Data.bg)) {
        // Let go: the car launched, or the gauge is not up yet.
        if (finger.down()) {
            finger.Release();
            stage_ = Stage::Collect;
        }
        return;
    }
    const bool go =
        view.view0Data.obText && view.view0Data.obText->text == game::OutroManager::kReleaseText;
    // The press comes first even if the label already says to release, so press and release always
    // fall on different frames.
    if (!finger.down()) {
        // Anywhere will do; the middle of the screen is clear of the gauge's controls.
        finger.Press(finger.screenSize() * 0.5f);
        return;
    }
    if (go) {
        finger.Release();
        stage_ = Stage::Collect;
    }
}

// True only in the frame the press is planned, so callers can record the tap from it; it does not
// tell whether the button reacted. A null or unreachable button restarts the steady time.
bool GetawayPhase::TapWhenSteady(Finger& finger, engine::Button* button) {
    if (BetweenTaps(finger, wait_))
        return false;
    const std::optional<engine::Vector2> point = button ? finger.TapPointOf(*button) : std::nullopt;
    if (!point) {
        steady_.Start(kSteadyTime);
        return false;
    }
    // A change of button counts as movement, so the next button has to stand still for its own
    // kSteadyTime.
    if (button != last_ || glm::distance(*point, lastPoint_) > 0.5f) {
        last_ = button;
        lastPoint_ = *point;
        steady_.Start(kSteadyTime);
        return false;
    }
    if (steady_.Running(finger))
        return false;
    finger.Press(*point);
    steady_.Start(kSteadyTime);
    wait_.Start(kAfterTapTime);
    return true;
}

}  // namespace tools
