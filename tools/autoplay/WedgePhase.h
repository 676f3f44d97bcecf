#pragma once

#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"

namespace game {
class ToolsHolder;
}  // namespace game

namespace tools {

// The wedged lid: once the screwdriver has flown into the gap, levers it with downward drags
// a little longer than a full lever, one after another, until it pops.
class WedgePhase : public AutoplayPhase {
public:
    // Screen heights of each drag (a full lever is 0.15) and its length in frames.
    static constexpr float kDragLength = 0.2f;
    static constexpr int kDragFrames = 12;
    static constexpr int kPauseFrames = 6;

    explicit WedgePhase(engine::Handle<game::ToolsHolder> hand);

    const char* name() const override { return "wedge"; }
    void Play(Finger& finger) override;

private:
    engine::Handle<game::ToolsHolder> hand_;
    int frame_ = 0;  // of the current drag and its pause
};

}  // namespace tools
