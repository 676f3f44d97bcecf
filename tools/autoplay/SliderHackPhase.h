#pragma once

#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/Pace.h"
#include "tools/autoplay/PhaseKit.h"

namespace game {
class ToolsHolder;
}

namespace tools {

// The phone's door hack: watches the handle sweep along the bar and taps when it is about to
// be inside the green zone, then waits out the freeze and the next zone's arrival. Taps while
// the phone still warms up are lost, never punished, so it simply keeps trying.
class SliderHackPhase : public AutoplayPhase {
public:
    // Seconds between taps: past the freeze after a tap (a quarter of a second).
    static constexpr float kTapGap = 18.0f / 60;
    // Share of the zone's width kept clear at each edge.
    static constexpr float kEdgeMargin = 0.2f;

    // Seconds to let the phone swing in first: a touch during the swing stops it where it is.
    static constexpr float kSettleTime = 40.0f / 60;

    SliderHackPhase(engine::Handle<game::ToolsHolder> hand, Pacer& pacer);

    const char* name() const override { return "slider hack"; }
    void Play(Finger& finger) override;

private:
    engine::Handle<game::ToolsHolder> hand_;
    Pacer& pacer_;
    Pause settle_;
    bool settling_ = true;
    float lastValue_ = -1;
    Pause wait_;
};

}  // namespace tools
