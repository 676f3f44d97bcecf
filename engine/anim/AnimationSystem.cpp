/*
 * Keeps the list of running animators and steps them once per frame. Each animator stores its own
 * index in the list, so leaving it means nulling one entry. The list is closed up just before a
 * pass, never during one, so indices hold while event handlers add and remove animators.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/base/Time.h"

namespace engine {

void AnimationSystem::Add(Animator& animator) {
    if (animator.system_)
        return;
    animator.system_ = this;
    animator.slot_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    if (animator.system_ != this)
        return;
    animators_[static_cast<std::size_t>(animator.slot_)] = nullptr;
    ++holes_;
    animator.system_ = nullptr;
    animator.slot_ = -1;
}

void AnimationSystem::Compact() {
    std::size_t kept = 0;
    for (Animator* a : animators_) {
        if (a) {
            // The stored slot must follow the move, or a later Remove would null another
            // animator's entry.
            a->slot_ = static_cast<int>(kept);
            animators_[kept++] = a;
        }
    }
    animators_.resize(kept);
    holes_ = 0;
}

void AnimationSystem::AfterUpdate() {
    if (holes_ > 0)
        Compact();
    const float scaled = time_.deltaTime();
    const float unscaled = time_.unscaledDeltaTime();
    // Indices and the count from before the pass: event handlers may enable or disable others.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Animator* a = animators_[i])
            a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
}

}  // namespace engine
