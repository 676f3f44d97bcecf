#pragma once

#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/Pace.h"
#include "tools/autoplay/PhaseKit.h"

namespace game {
class ToolsHolder;
class WheelBoot;
}  // namespace game

namespace tools {

// The wheel clamp: holds the blowtorch's flame on the clamp, lifts the finger once half-way
// (as a person shifts their grip; the cut keeps what it had), holds it there again until the
// cut is through, then lets go.
class WheelBootPhase : public AutoplayPhase {
public:
    // Seconds the finger stays up between the two holds.
    static constexpr float kRegripTime = 0.1f;
    // Screen heights per second when sliding onto the clamp.
    static constexpr float kSlideSpeed = 0.8f;

    // At a pace that lets go of holds, the grip is shifted where and for as long as it says.
    WheelBootPhase(engine::Handle<game::WheelBoot> boot, engine::Handle<game::ToolsHolder> hand,
                   Pacer& pacer);

    const char* name() const override { return "wheel clamp"; }
    void Play(Finger& finger) override;

private:
    engine::Handle<game::WheelBoot> boot_;
    engine::Handle<game::ToolsHolder> hand_;
    Pacer& pacer_;
    bool regripped_ = false;
    Pause wait_;
};

}  // namespace tools
