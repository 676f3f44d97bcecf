#pragma once

#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/Pace.h"
#include "tools/autoplay/PhaseKit.h"

namespace game {
class ToolsHolder;
}

namespace tools {

// The phone's ignition hack: puts the finger beside the padlock's centre and drags it round,
// the short way, until the active ring stands upright; the drag carries on into the next ring
// until the last has snapped, then lets go.
class RingHackPhase : public AutoplayPhase {
public:
    // Degrees a second the finger goes round the centre.
    static constexpr float kTurnSpeed = 240;
    // Where the finger holds, as a share of the active ring's width from its centre.
    static constexpr float kGrip = 0.4f;

    // Seconds to let the phone swing in first: a touch during the swing stops it where it is.
    static constexpr float kSettleTime = 40.0f / 60;

    RingHackPhase(engine::Handle<game::ToolsHolder> hand, Pacer& pacer);

    const char* name() const override { return "ring hack"; }
    void Play(Finger& finger) override;

private:
    engine::Handle<game::ToolsHolder> hand_;
    Pacer& pacer_;
    Pause settle_;
    bool settling_ = true;
    float fingerAngle_ = 0;  // degrees round the ring's centre
    bool done_ = false;
};

}  // namespace tools
