#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/Pace.h"
#include "tools/autoplay/PhaseKit.h"

namespace game {
class CableTrigger;
class CablesPuzzle;
class ToolsHolder;
}  // namespace game

namespace tools {

// The wired ignition: slides the wire cutter from one whole cable to the next until all are
// cut, then drags a loose end onto an end of another cable and back, again and again through
// the false starts, until the engine starts. An end it cannot pick or a touch that does not
// register moves it on to another pair.
class CablesPhase : public AutoplayPhase {
public:
    // Screen heights per second when sliding the cutter or dragging an end.
    static constexpr float kSlideSpeed = 0.8f;
    static constexpr float kDragSpeed = 1.5f;
    // Seconds an end is held on the other one before it is drawn back, and between touches.
    static constexpr float kTouchTime = 4.0f / 60;
    static constexpr float kGapTime = 0.1f;

    CablesPhase(engine::Handle<game::CablesPuzzle> puzzle, engine::Handle<game::ToolsHolder> hand,
                Pacer& pacer);

    const char* name() const override { return dragging_ ? "cable ends" : "cables"; }
    void Play(Finger& finger) override;

private:
    enum class Drag { Idle, Picking, Out, Touching, Back };

    void Cut(Finger& finger);
    void DragEnds(Finger& finger);
    game::CableTrigger* HeldEnd() const;
    // The end the held one goes to: ends of other cables in turn, moving on after a miss.
    game::CableTrigger* TargetFor(const game::CableTrigger& held) const;

    engine::Handle<game::CablesPuzzle> puzzle_;
    engine::Handle<game::ToolsHolder> hand_;
    Pacer& pacer_;
    bool dragging_ = false;
    std::vector<engine::Handle<game::CableTrigger>> ends_;
    Drag drag_ = Drag::Idle;
    Pause wait_;
    bool pressSeen_ = true;  // false for the frame in which a planned press reaches the game
    int pick_ = 0;           // the end tried next
    int misses_ = 0;         // touches that did not register, to vary the target
    std::int32_t touchesBefore_ = 0;
    engine::Vector2 pressedAt_{0, 0};
};

}  // namespace tools
