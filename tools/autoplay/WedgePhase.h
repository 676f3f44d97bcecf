#pragma once

#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/Pace.h"
#include "tools/autoplay/PhaseKit.h"

namespace game {
class ToolsHolder;
}  // namespace game

namespace tools {

// The wedged lid: once the screwdriver has flown into the gap, levers it with downward drags
// a little longer than a full lever, one after another, until it pops.
class WedgePhase : public AutoplayPhase {
public:
    // Screen heights of each drag (a full lever is 0.15), its length and the pause after it, in
    // seconds.
    static constexpr float kDragLength = 0.2f;
    static constexpr float kDragTime = 0.2f;
    static constexpr float kPauseTime = 0.1f;

    WedgePhase(engine::Handle<game::ToolsHolder> hand, Pacer& pacer);

    const char* name() const override { return "wedge"; }
    void Play(Finger& finger) override;

private:
    engine::Handle<game::ToolsHolder> hand_;
    Pacer& pacer_;
    enum class Stroke { Press, Drag, Release, Pause };

    Stroke stroke_ = Stroke::Press;
    float dragged_ = 0;  // seconds into the current drag
    Pause pause_;
};

}  // namespace tools
