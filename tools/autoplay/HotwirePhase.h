#pragma once

#include <optional>

#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/ChipPlay.h"
#include "tools/autoplay/Pace.h"
#include "tools/autoplay/PhaseKit.h"
#include "tools/autoplay/PipePlay.h"

namespace game {
class HotwireController;
class PuzzleBox;
}  // namespace game

namespace tools {

// The hotwiring in the open seat box: performs the parts in the solution's order with the empty
// hand (taps a button, a switch, the old fuse of a holder; replaces a chip; connects the pipe
// board), one step at a time, going on from however
// many steps the timeline holds, so a penalty that empties it starts the order again. Making
// mistakes, it first fills the timeline with the first two steps swapped, as a player guessing
// the order would, and takes the penalty before solving it.
class HotwirePhase : public AutoplayPhase {
public:
    // Seconds between taps: the part's animation and the timeline's icon take their time.
    static constexpr float kTapGap = 20.0f / 60;

    HotwirePhase(engine::Handle<game::HotwireController> hotwire,
                 engine::Handle<game::PuzzleBox> box, Pacer& pacer, bool mistakes = false);

    const char* name() const override { return "hotwire"; }
    void Play(Finger& finger) override;

private:
    // A chip or a pipe board next: played over many frames, with the finger held. True while
    // one is, so the taps wait.
    bool PlayLongStep(Finger& finger);
    // Watches the timeline every frame: once the swapped order has filled it, or a penalty has
    // emptied it, the mistake is made.
    void TrackMistake();

    engine::Handle<game::HotwireController> hotwire_;
    engine::Handle<game::PuzzleBox> box_;
    Pacer& pacer_;
    Pause wait_;
    Pause look_;  // a chip or pipe board coming up is looked at first
    bool mistakePending_;
    std::size_t lastDone_ = 0;
    // The chip or pipe board being worked on, for as long as its step is the next one.
    std::optional<ChipPlay> chip_;
    std::optional<PipePlay> pipes_;
    engine::Handle<engine::GameObject> working_;
};

}  // namespace tools
