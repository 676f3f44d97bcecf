/*
 * Solves the seat box by reading how many steps the game's timeline holds and performing the one
 * that follows. Play updates the planned mistake first, then lets a chip or pipe step take over
 * the finger, and otherwise taps the part with a pause between taps. Because the position comes
 * from the timeline and not from a counter kept here, an emptied timeline leads back to the first
 * step.
 */
#include "tools/autoplay/HotwirePhase.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/hotwire/ChipReplacement.h"
#include "game/hotwire/Fuses.h"
#include "game/hotwire/HotwireController.h"
#include "game/hotwire/PipePuzzle.h"
#include "game/hotwire/PuzzleBox.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/PhaseKit.h"

namespace tools {

HotwirePhase::HotwirePhase(engine::Handle<game::HotwireController> hotwire,
                           engine::Handle<game::PuzzleBox> box, Pacer& pacer, bool mistakes)
    : hotwire_(std::move(hotwire)),
      box_(std::move(box)),
      pacer_(pacer),
      mistakePending_(mistakes) {}

// The mistake counts as made when the timeline is full or has shrunk since the last call, such as
// from 2 steps to 0. This has to run every frame, before any early return in Play, or a
// short-lived full timeline could be missed.
void HotwirePhase::TrackMistake() {
    if (!hotwire_ || !box_)
        return;
    const std::size_t done = hotwire_->queuedSteps.size();
    if (done >= box_->steps.size() || done < lastDone_)
        mistakePending_ = false;
    // A first step that performed itself (a pipe board laid out already connected) leaves no
    // order to get wrong: the swapped order would wait for it again.
    if (mistakePending_ && lastDone_ == 0 && done >= 1 && !box_->steps.empty() &&
        hotwire_->queuedSteps.front().answerGO.get() == box_->steps.front().answerGO.get())
        mistakePending_ = false;
    lastDone_ = done;
}

void HotwirePhase::Play(Finger& finger) {
    TrackMistake();
    // Comes before BetweenTaps, which releases a finger that is down and would cut short the long
    // drags of a chip or pipe board.
    if (PlayLongStep(finger))
        return;
    if (BetweenTaps(finger, wait_))
        return;
    if (!hotwire_ || !box_)
        return;
    const std::size_t done = hotwire_->queuedSteps.size();
    const std::size_t count = box_->steps.size();
    if (done >= count)
        return;  // the game checks a full timeline, and a wrong one comes back empty
    std::size_t next = done;
    // Swaps only the first two steps: done = 0 picks step 1, done = 1 picks step 0, and from 2 on
    // the order is the solution's.
    if (mistakePending_ && count >= 2 && done < 2)
        next = 1 - done;
    engine::GameObject* part = box_->steps[next].answerGO.get();
    if (!part)
        return;
    // A fuse holder is answered by tapping its old fuse.
    if (const auto* fuses = part->GetComponent<game::Fuses>(); fuses && fuses->oldFuse)
        part = fuses->oldFuse.get();
    const auto* collider = part->GetComponent<engine::Collider>();
    // Off while the part is moving or resetting: wait for it.
    if (!collider || !collider->enabled() || !part->activeInHierarchy())
        return;
    const auto at = finger.ToScreen(collider->bounds().center());
    if (!at || !finger.OnScreen(*at))
        return;
    finger.Press(*at);
    wait_.Start(pacer_.TapGap(kTapGap));
}

bool HotwirePhase::PlayLongStep(Finger& finger) {
    if (!hotwire_ || !box_)
        return false;
    const std::size_t done = hotwire_->queuedSteps.size();
    const std::size_t count = box_->steps.size();
    engine::GameObject* part = nullptr;
    if (done < count) {
        // Must choose the same step as Play does, swap included, or the two would work on
        // different parts.
        const std::size_t next = mistakePending_ && count >= 2 && done < 2 ? 1 - done : done;
        part = box_->steps[next].answerGO.get();
    }
    auto* chip = part ? part->GetComponent<game::ChipReplacement>() : nullptr;
    auto* pipes = part ? part->GetComponent<game::PipePuzzle>() : nullptr;
    if (!chip && !pipes) {
        // Dropping the players here means that a chip or pipe part which comes up again later
        // starts afresh.
        working_ = nullptr;
        chip_.reset();
        pipes_.reset();
        return false;
    }
    if (working_.get() != part) {
        working_ = part;
        chip_.reset();
        pipes_.reset();
        if (chip)
            chip_.emplace(chip, pacer_);
        else
            pipes_.emplace(pipes, pacer_);
        // A pace without reaction time skips both the lift and the pause. Otherwise the lift ends
        // a touch carried over from the previous step.
        if (const float look = pacer_.Reaction(); look > 0) {
            finger.Lift();
            look_.Start(look);
        }
    }
    // Returns true while looking, so that Play doesn't tap the part in the meantime.
    if (look_.Running(finger))
        return true;
    if (chip_)
        chip_->Play(finger);
    else if (pipes_)
        pipes_->Play(finger);
    return true;
}

}  // namespace tools
