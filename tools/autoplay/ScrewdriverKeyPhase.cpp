#include "tools/autoplay/ScrewdriverKeyPhase.h"

#include "game/heist/ToolsHolder.h"
#include "game/puzzles/Screwdriver.h"
#include "tools/autoplay/Finger.h"

namespace tools {

ScrewdriverKeyPhase::ScrewdriverKeyPhase(engine::Handle<game::ToolsHolder> hand)
    : hand_(std::move(hand)) {}

void ScrewdriverKeyPhase::Play(Finger& finger) {
    const auto* driver =
        hand_ ? dynamic_cast<const game::Screwdriver*>(hand_->activeTool.get()) : nullptr;
    // Before the jam has finished a touch would not turn it; after the turn, let go.
    if (!driver || !driver->readyForIgnition) {
        finger.Lift();
        return;
    }
    const engine::Vector2 size = finger.screenSize();
    if (!finger.down()) {
        const engine::Vector2 start(size.x / 2, size.y * kStartHeight);
        swipeEnd_ = start + engine::Vector2(0, size.y * kSwipe);
        finger.Press(start);
        return;
    }
    // Held at the top until the screwdriver has passed its sections and turned.
    finger.MoveToward(swipeEnd_, finger.Pixels(kSwipeSpeed));
}

}  // namespace tools
