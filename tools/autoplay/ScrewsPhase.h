#pragma once

#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/Pace.h"
#include "tools/autoplay/PhaseKit.h"

namespace game {
class Screw;
class ScrewsPuzzle;
class ToolsHolder;
}  // namespace game

namespace tools {

// The screws of the seat-box lid: holds the screwdriver on the first screw still in until it
// drops out, then slides over to the next one, and lets go when the last is out. At a pace that
// lets go of holds, each screw is let go once on the way and held again.
class ScrewsPhase : public AutoplayPhase {
public:
    // Screen heights per second when sliding from one screw to the next.
    static constexpr float kSlideSpeed = 0.8f;

    ScrewsPhase(engine::Handle<game::ScrewsPuzzle> lid, engine::Handle<game::ToolsHolder> hand,
                Pacer& pacer);

    const char* name() const override { return "screws"; }
    void Play(Finger& finger) override;

private:
    engine::Handle<game::ScrewsPuzzle> lid_;
    engine::Handle<game::ToolsHolder> hand_;
    Pacer& pacer_;
    Pause away_;                          // the finger is off the screw for a moment
    const game::Screw* letGo_ = nullptr;  // the screw last let go (compared, never read)
};

}  // namespace tools
