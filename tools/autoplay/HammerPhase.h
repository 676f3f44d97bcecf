#pragma once

#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/Pace.h"

namespace game {
class CarWindow;
class ToolsHolder;
}  // namespace game

namespace tools {

// The hammer: presses low on the screen under the door window and drags the hammer up onto
// the glass; lets go once the hammer has touched it (the swing goes on by itself).
class HammerPhase : public AutoplayPhase {
public:
    // Screen heights per second of the drag.
    static constexpr float kDragSpeed = 0.6f;

    HammerPhase(engine::Handle<game::CarWindow> window, engine::Handle<game::ToolsHolder> hand,
                Pacer& pacer);

    const char* name() const override { return "hammer"; }
    void Play(Finger& finger) override;

private:
    engine::Handle<game::CarWindow> window_;
    engine::Handle<game::ToolsHolder> hand_;
    Pacer& pacer_;
    bool done_ = false;
};

}  // namespace tools
