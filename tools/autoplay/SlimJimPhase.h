#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/Pace.h"

namespace game {
class Door;
class SlimJim;
class ToolsHolder;
}  // namespace game

namespace tools {

// The slim jim: slides it over the door's seam row by row, from the top down and back, the
// way a player searches for the lock, and lets go once it has caught the lock.
class SlimJimPhase : public AutoplayPhase {
public:
    // Metres between rows: closer than the lock's size plus the tip's reach, so no row misses.
    static constexpr float kRowSpacing = 0.06f;
    // Metres per second along a row.
    static constexpr float kSweepSpeed = 0.5f;
    // Metres kept clear of the seam's edges.
    static constexpr float kMargin = 0.03f;

    SlimJimPhase(engine::Handle<game::Door> door, engine::Handle<game::ToolsHolder> hand,
                 Pacer& pacer);

    const char* name() const override { return "slim jim"; }
    void Play(Finger& finger) override;

private:
    // The point of the search path on the seam's face nearer the camera, in world space.
    engine::Vector3 PathPoint(const engine::Vector3& cameraAt) const;
    void Advance(float metres);

    engine::Handle<game::Door> door_;
    engine::Handle<game::ToolsHolder> hand_;
    float rowSpacing_;
    float sweepSpeed_;
    int row_ = 0;
    float along_ = 0;  // 0..1 along the current row
    bool leftToRight_ = true;
    bool done_ = false;
};

}  // namespace tools
