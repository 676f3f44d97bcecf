#include "tools/autoplay/CablesPhase.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/heist/ToolsHolder.h"
#include "game/hotwire/Cable.h"
#include "game/hotwire/CableTrigger.h"
#include "game/hotwire/CablesPuzzle.h"
#include "game/puzzles/WireCutter.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/PhaseKit.h"

namespace tools {

CablesPhase::CablesPhase(engine::Handle<game::CablesPuzzle> puzzle,
                         engine::Handle<game::ToolsHolder> hand, Pacer& pacer)
    : puzzle_(std::move(puzzle)), hand_(std::move(hand)), pacer_(pacer) {}

void CablesPhase::Play(Finger& finger) {
    if (!puzzle_)
        return;
    if (!dragging_ && puzzle_->moveCables) {
        // The cutter is put away: the ends are picked with a fresh touch.
        dragging_ = true;
        std::vector<game::CableTrigger*> found;
        puzzle_->gameObject().GetComponentsInChildren(found, true);
        ends_.assign(found.begin(), found.end());
        finger.Lift();
        // The loose ends are a new puzzle: a look before the first touch.
        wait_.Start(pacer_.Reaction());
        return;
    }
    if (dragging_)
        DragEnds(finger);
    else
        Cut(finger);
}

void CablesPhase::Cut(Finger& finger) {
    if (!HeldTool<game::WireCutter>(hand_))
        return;
    const game::Cable* next = nullptr;
    for (const auto& cable : puzzle_->cables) {
        if (cable && !cable->IsSplit) {
            next = cable.get();
            break;
        }
    }
    // All cut, or the last cuts still queued on the cutter: keep still.
    if (!next)
        return;
    if (const auto target = finger.ToolFingerFor(AimPointOf(next->gameObject())))
        finger.PressOrSlide(*target, pacer_.Speed(kSlideSpeed));
}

game::CableTrigger* CablesPhase::HeldEnd() const {
    return puzzle_->movingCable.get();
}

// Ends of the held cable are left out, and misses_ wraps round the rest. With four candidates and
// five misses, wanted starts at 1 and the second candidate is returned. It counts down only on
// candidates, because the decrement comes last in the condition.
game::CableTrigger* CablesPhase::TargetFor(const game::CableTrigger& held) const {
    int candidates = 0;
    for (const auto& end : ends_) {
        if (end && end->cable.get() != held.cable.get())
            ++candidates;
    }
    if (candidates == 0)
        return nullptr;
    int wanted = misses_ % candidates;
    for (const auto& end : ends_) {
        if (end && end->cable.get() != held.cable.get() && wanted-- == 0)
            return end.get();
    }
    return nullptr;
}

void CablesPhase::DragEnds(Finger& finger) {
    if (!puzzle_->moveCables) {
        // Started: nothing reacts any more.
        finger.Lift();
        return;
    }
    if (!pressSeen_) {
        pressSeen_ = true;
        return;
    }
    if (wait_.Running(finger))
        return;
    const float pixels = finger.Pixels(pacer_.Speed(kDragSpeed));
    switch (drag_) {
        case Drag::Idle: {
            if (ends_.empty())
                return;
            const game::CableTrigger* end =
                ends_[static_cast<std::size_t>(pick_) % ends_.size()].get();
            const auto at = end && end->gameObject().activeInHierarchy()
                                ? finger.ToScreen(end->transform().position())
                                : std::nullopt;
            if (!at || !finger.OnScreen(*at)) {
                ++pick_;
                return;
            }
            pressedAt_ = *at;
            touchesBefore_ = puzzle_->falseStarts;
            finger.Press(*at);
            drag_ = Drag::Picking;
            pressSeen_ = false;
            return;
        }
        case Drag::Picking:
            if (!HeldEnd()) {
                // Nothing under the finger: another end next time.
                ++pick_;
                finger.Release();
                drag_ = Drag::Idle;
                wait_.Start(pacer_.TapGap(kGapTime));
                return;
            }
            drag_ = Drag::Out;
            return;
        case Drag::Out: {
            const game::CableTrigger* held = HeldEnd();
            const game::CableTrigger* target = held ? TargetFor(*held) : nullptr;
            const engine::Transform* parent = held ? held->transform().parent() : nullptr;
            if (!held || !target || !parent) {
                finger.Release();
                drag_ = Drag::Idle;
                return;
            }
            // The puzzle holds an end a little to one side of the finger: aim that much the
            // other way.
            const float side =
                held->Bottom() ? -game::CablesPuzzle::kEndOffset : game::CablesPuzzle::kEndOffset;
            const engine::Vector3 offset = parent->TransformVector({side, 0, 0});
            const auto aim = finger.ToScreen(target->transform().position() - offset);
            if (!aim) {
                finger.Release();
                drag_ = Drag::Idle;
                return;
            }
            if (finger.MoveToward(*aim, pixels)) {
                drag_ = Drag::Touching;
                wait_.Start(kTouchTime);
            }
            return;
        }
        case Drag::Touching:
            // A touch counts down the false starts, the last one starts the engine.
            if (puzzle_->falseStarts == touchesBefore_)
                ++misses_;
            drag_ = Drag::Back;
            return;
        case Drag::Back:
            // Drawn back apart, so that the next touch enters the other end's volume again.
            if (finger.MoveToward(pressedAt_, pixels)) {
                finger.Release();
                drag_ = Drag::Idle;
                wait_.Start(pacer_.TapGap(kGapTime));
            }
            return;
    }
}

}  // namespace tools
