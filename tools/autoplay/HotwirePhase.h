#pragma once

#include <optional>

#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"
#include "tools/autoplay/ChipPlay.h"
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
    // Frames between taps: the part's animation and the timeline's icon take their time.
    static constexpr int kTapGap = 20;

    HotwirePhase(engine::Handle<game::HotwireController> hotwire,
                 engine::Handle<game::PuzzleBox> box, bool mistakes = false);

    const char* name() const override { return "hotwire"; }
    void Play(Finger& finger) override;

private:
    // A chip or a pipe board next: played over many frames, with the finger held. True while
    // one is, so the taps wait.
    bool PlayLongStep(Finger& finger);

    engine::Handle<game::HotwireController> hotwire_;
    engine::Handle<game::PuzzleBox> box_;
    int wait_ = 0;
    bool mistakePending_;
    // The chip or pipe board being worked on, for as long as its step is the next one.
    std::optional<ChipPlay> chip_;
    std::optional<PipePlay> pipes_;
    engine::Handle<engine::GameObject> working_;
};

}  // namespace tools
