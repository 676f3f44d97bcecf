#pragma once

#include <vector>

#include "engine/platform/FrameSystem.h"

namespace engine {

class Animator;
class Time;

// Advances every enabled animator on an active object once per frame, after Update and the
// timed sequences, in the order they were enabled. Animators enabled during the pass (by an
// animation event, say) first move in the next frame.
class AnimationSystem : public FrameSystem {
public:
    explicit AnimationSystem(const Time& time) : time_(time) {}
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void AfterUpdate() override;

    int animatorCount() const { return static_cast<int>(animators_.size()) - holes_; }

private:
    friend class Animator;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Compact();

    const Time& time_;
    std::vector<Animator*> animators_;  // null where one left; closed up before each pass
    int holes_ = 0;
};

}  // namespace engine
