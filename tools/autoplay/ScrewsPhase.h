#pragma once

#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"

namespace game {
class ScrewsPuzzle;
class ToolsHolder;
}  // namespace game

namespace tools {

// The screws of the seat-box lid: holds the screwdriver on the first screw still in until it
// drops out, then slides over to the next one, and lets go when the last is out.
class ScrewsPhase : public AutoplayPhase {
public:
    // Screen heights per second when sliding from one screw to the next.
    static constexpr float kSlideSpeed = 0.8f;

    ScrewsPhase(engine::Handle<game::ScrewsPuzzle> lid, engine::Handle<game::ToolsHolder> hand);

    const char* name() const override { return "screws"; }
    void Play(Finger& finger) override;

private:
    engine::Handle<game::ScrewsPuzzle> lid_;
    engine::Handle<game::ToolsHolder> hand_;
};

}  // namespace tools
