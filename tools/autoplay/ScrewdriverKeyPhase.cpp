#include "tools/autoplay/ScrewdriverKeyPhase.h"

#include "game/heist/ToolsHolder.h"
#include "game/puzzles/Screwdriver.h"
#include "tools/autoplay/Finger.h"

namespace tools {

ScrewdriverKeyPhase::ScrewdriverKeyPhase(engine::Handle<game::ToolsHolder> hand, Pacer& pacer)
    : hand_(std::move(hand)), pacer_(pacer) {}

void ScrewdriverKeyPhase::Play(Finger& finger) {
    const auto* driver =
        hand_ ? dynamic_cast<const game::Screwdriver*>(hand_->activeTool.get()) : nullptr;
    // Before the jam has finished a touch would not turn it; after the turn, let go.
    if (!driver || !driver->readyForIgnition) {
        finger.Lift();
        return;
    }
    // The screwdriver stuck in the key hole is a new puzzle: a look before the swipe.
    if (!seenReady_) {
        seenReady_ = true;
        look_.Start(pacer_.Reaction());
    }
    if (look_.Running(finger))
        return;
    const engine::Vector2 size = finger.screenSize();
    if (!finger.down()) {
        const engine::Vector2 start(size.x / 2, size.y * kStartHeight);
        swipeEnd_ = start + engine::Vector2(0, size.y * kSwipe);
        finger.Press(start);
        return;
    }
    // Held at the top until the screwdriver has passed its sections and turned.
    finger.MoveToward(swipeEnd_, finger.Pixels(pacer_.Speed(kSwipeSpeed)));
}

}  // namespace tools
