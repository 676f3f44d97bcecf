/*
 * Moves a held hammer onto the window glass with one unbroken touch, a little further on each call
 * of Play. A missing window, tool or screen target just skips the frame, and once contact is seen
 * a latch makes later calls do nothing.
 */
#include "tools/autoplay/HammerPhase.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/heist/ToolsHolder.h"
#include "game/puzzles/CarWindow.h"
#include "game/puzzles/Hammer.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/PhaseKit.h"

namespace tools {

HammerPhase::HammerPhase(engine::Handle<game::CarWindow> window,
                         engine::Handle<game::ToolsHolder> hand, Pacer& pacer)
    : window_(std::move(window)), hand_(std::move(hand)), pacer_(pacer) {}

void HammerPhase::Play(Finger& finger) {
    if (!window_ || done_)
        return;
    const auto* hammer = HeldTool<game::Hammer>(hand_);
    if (!hammer)
        return;
    const auto* head = hammer->gameObject().GetComponent<engine::Collider>();
    if (window_->isBroken() || (head && !head->enabled())) {
        // The hammer touched the glass: it swings without the finger.
        finger.Lift();
        done_ = true;
        return;
    }
    if (!window_->col)
        return;
    const auto target = finger.ToolFingerFor(window_->col->bounds().center());
    if (!target)
        return;
    // The touch starts in the target's own column at 5% of the screen height, so on a screen 1000
    // pixels high it begins at y = 50.
    if (!finger.down()) {
        finger.Press({target->x, finger.screenSize().y * 0.05f});
        return;
    }
    finger.MoveToward(*target, finger.Pixels(pacer_.Speed(kDragSpeed)));
}

}  // namespace tools
