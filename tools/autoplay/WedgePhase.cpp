/*
 * Runs a repeating press, drag and release counted in calls, for as long as the screwdriver
 * reports that it is ready to open.
 */
#include "tools/autoplay/WedgePhase.h"

#include "engine/scene/GameObject.h"
#include "game/heist/ToolsHolder.h"
#include "game/puzzles/Screwdriver.h"
#include "tools/autoplay/Finger.h"

namespace tools {

WedgePhase::WedgePhase(engine::Handle<game::ToolsHolder> hand) : hand_(std::move(hand)) {}

void WedgePhase::Play(Finger& finger) {
    if (!hand_)
        return;
    const auto* driver =
        dynamic_cast<const game::Screwdriver*>(hand_->GetTool(game::ToolType::ScrewDriver));
    if (!driver || !driver->readyToOpen) {
        finger.Lift();
        // Starting again from 0 makes the next drag begin with a press, not with a move.
        frame_ = 0;
        return;
    }
    const engine::Vector2 size = finger.screenSize();
    const engine::Vector2 start(size.x * 0.5f, size.y * 0.6f);
    if (frame_ == 0) {
        finger.Press(start);
    } else if (frame_ <= kDragFrames) {
        const float t = static_cast<float>(frame_) / kDragFrames;
        finger.MoveTo(start - engine::Vector2(0, size.y * kDragLength * t));
    } else if (frame_ == kDragFrames + 1) {
        finger.Release();
    }
    // The cycle has 20 steps: 0 presses, 1 to 12 drag, 13 releases, 14 to 19 pause.
    frame_ = (frame_ + 1) % (kDragFrames + 2 + kPauseFrames);
}

}  // namespace tools
