#pragma once

#include "engine/scene/Object.h"
#include "tools/autoplay/AutoplayPhase.h"

namespace game {
class HotwireController;
class PuzzleBox;
}  // namespace game

namespace tools {

// The hotwiring in the open seat box: taps the parts in the solution's order with the empty
// hand (a button, a switch, the old fuse of a holder), one tap per step, going on from however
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
    engine::Handle<game::HotwireController> hotwire_;
    engine::Handle<game::PuzzleBox> box_;
    int wait_ = 0;
    bool mistakePending_;
};

}  // namespace tools
