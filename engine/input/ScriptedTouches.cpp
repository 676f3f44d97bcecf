/*
 * Turns planned gestures into single pointer actions and replays them into an Input by frame
 * number. Each gesture goes through Add, which keeps the actions not yet fed in frame order; Apply
 * then feeds those that are due and moves next_ past them. Fed actions stay in the list until
 * Clear.
 */
#include "engine/input/ScriptedTouches.h"

#include <algorithm>

#include "engine/base/Math.h"

namespace engine {

void ScriptedTouches::Press(int frame, Vector2 position) {
    Add(frame, Kind::Press, position);
}

void ScriptedTouches::MoveTo(int frame, Vector2 position) {
    Add(frame, Kind::Move, position);
}

void ScriptedTouches::Release(int frame) {
    // The zero vector is a placeholder: Apply releases at position_, which is known once the
    // earlier actions are fed.
    Add(frame, Kind::ReleaseInPlace, Vector2(0.0f));
}

void ScriptedTouches::Release(int frame, Vector2 position) {
    Add(frame, Kind::Release, position);
}

void ScriptedTouches::Tap(int frame, Vector2 position) {
    Press(frame, position);
    Release(frame + 1, position);
}

void ScriptedTouches::Drag(int frame, Vector2 from, Vector2 to, int frames) {
    // A count below 1 becomes 1. With 4 frames from frame 10: press on 10, moves on 11 to 14 at t
    // = 0.25 to 1, release on 15.
    frames = std::max(frames, 1);
    Press(frame, from);
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        MoveTo(frame + i, math::LerpUnclamped(from, to, t));
    }
    Release(frame + frames + 1, to);
}

void ScriptedTouches::Hold(int frame, Vector2 position, int frames) {
    Press(frame, position);
    Release(frame + std::max(frames, 1), position);
}

void ScriptedTouches::Apply(int frame, Input& input) {
    while (next_ < actions_.size() && actions_[next_].frame <= frame) {
        const Action& action = actions_[next_++];
        switch (action.kind) {
            case Kind::Press:
                position_ = action.position;
                input.PointerDown(position_);
                break;
            case Kind::Move:
                position_ = action.position;
                input.PointerMove(position_);
                break;
            case Kind::Release:
                position_ = action.position;
                input.PointerUp(position_);
                break;
            case Kind::ReleaseInPlace:
                input.PointerUp(position_);
                break;
        }
    }
}

int ScriptedTouches::lastFrame() const {
    int last = -1;
    // Scans the whole list, since an action added late for frame 3 sits behind one already fed for
    // frame 9.
    for (const Action& action : actions_) {
        last = std::max(last, action.frame);
    }
    return last;
}

void ScriptedTouches::Clear() {
    actions_.clear();
    next_ = 0;
}

void ScriptedTouches::Add(int frame, Kind kind, Vector2 position) {
    // Sorted by frame, ties in insertion order; an action planned in the past is fed by the next
    // Apply, after everything already fed.
    const auto first = actions_.begin() + static_cast<std::ptrdiff_t>(next_);
    // With frames 5, 5, 8 pending, a new 5 lands just before the 8.
    const auto at =
        std::upper_bound(first, actions_.end(), frame,
                         [](int value, const Action& action) { return value < action.frame; });
    actions_.insert(at, {frame, kind, position});
}

}  // namespace engine
