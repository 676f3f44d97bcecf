#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/Pace.h"
#include "tools/autoplay/PhaseKit.h"

namespace game {
class ToolsHolder;
}

namespace tools {

// The jammed ignition: waits for the screwdriver to be rammed home, then turns it with one
// upward swipe, held until the engine starts.
class ScrewdriverKeyPhase : public AutoplayPhase {
public:
    // Where the swipe starts and how far it goes, in screen heights (the turn needs 0.15).
    static constexpr float kStartHeight = 0.35f;
    static constexpr float kSwipe = 0.2f;
    // Screen heights per second of the swipe.
    static constexpr float kSwipeSpeed = 1.0f;

    ScrewdriverKeyPhase(engine::Handle<game::ToolsHolder> hand, Pacer& pacer);

    const char* name() const override { return "screwdriver key"; }
    void Play(Finger& finger) override;

private:
    engine::Handle<game::ToolsHolder> hand_;
    Pacer& pacer_;
    bool seenReady_ = false;  // the jam finished and was looked at
    Pause look_;
    engine::Vector2 swipeEnd_{0, 0};
};

}  // namespace tools
