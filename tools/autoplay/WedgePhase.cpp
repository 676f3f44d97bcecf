/*
 * Repeats a downward stroke, one stage a frame or longer: press, drag, release, pause, and round
 * again for as long as the screwdriver is ready to open. When it is not, the finger lifts and the
 * stage goes back to Press, so the next chance starts with a whole stroke and not halfway through
 * a drag.
 */
#include "tools/autoplay/WedgePhase.h"

#include <algorithm>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/heist/ToolsHolder.h"
#include "game/puzzles/Screwdriver.h"
#include "tools/autoplay/Finger.h"

namespace tools {

WedgePhase::WedgePhase(engine::Handle<game::ToolsHolder> hand, Pacer& pacer)
    : hand_(std::move(hand)), pacer_(pacer) {}

void WedgePhase::Play(Finger& finger) {
    if (!hand_)
        return;
    const auto* driver =
        dynamic_cast<const game::Screwdriver*>(hand_->GetTool(game::ToolType::ScrewDriver));
    if (!driver || !driver->readyToOpen) {
        finger.Lift();
        stroke_ = Stroke::Press;
        return;
    }
    const engine::Vector2 size = finger.screenSize();
    const engine::Vector2 start(size.x * 0.5f, size.y * 0.6f);
    switch (stroke_) {
        case Stroke::Pause:
            if (pause_.Running(finger))
                return;
            // The new press goes out in the same frame that the pause ends.
            [[fallthrough]];
        case Stroke::Press:
            finger.Press(start);
            dragged_ = 0;
            stroke_ = Stroke::Drag;
            return;
        case Stroke::Drag: {
            dragged_ += finger.engine().time.unscaledDeltaTime();
            // A finger slower than the stroke takes longer over the same length.
            const float dragTime = kDragLength / pacer_.Speed(kDragLength / kDragTime);
            const float t = std::min(dragged_ / dragTime, 1.0f);
            finger.MoveTo(start - engine::Vector2(0, size.y * kDragLength * t));
            // The finger has been moved to the end of the stroke in this frame, and the release
            // waits for the next call, so the full length is dragged before it lifts.
            if (t >= 1 - 1e-4f)
                stroke_ = Stroke::Release;
            return;
        }
        case Stroke::Release:
            finger.Release();
            pause_.Start(pacer_.TapGap(kPauseTime));
            stroke_ = Stroke::Pause;
            return;
    }
}

}  // namespace tools
