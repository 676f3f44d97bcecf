#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/tasks/Coroutine.h"
#include "engine/tasks/Task.h"

namespace engine {

// How a tween walks through its frames. Each frame adds `rate` times the frame's delta to the
// elapsed time and calls the step with it; the order of the add, the step and the wait decides
// which time the first and last frames show, so moves that settle their last frame differently
// keep doing so.
struct TweenShape {
    enum class Order : std::uint8_t {
        // add, step, wait: the first step sees one frame's time, the last one the bound or past.
        AddThenStep,
        // step, add, wait: the first step sees 0, every step the time before its frame.
        StepThenAdd,
        // wait, step, add: as StepThenAdd, each step a frame later.
        WaitThenStep,
        // wait, add, step.
        WaitThenAdd,
    };
    // When the tween has run out; checked before every frame.
    enum class Bound : std::uint8_t {
        Below,         // goes on while elapsed < duration
        UpTo,          // while elapsed <= duration
        FractionUpTo,  // while elapsed / duration <= 1 (not quite the same in floats)
    };

    Order order = Order::AddThenStep;
    Bound bound = Bound::Below;
    float rate = 1.0f;
};

// A check that never cuts a tween.
struct TweenAlways {
    bool operator()() const noexcept { return true; }
};

// `co_await Tween(engine().time, 0.3f, step)`: calls `step(elapsed)` once a frame until the
// elapsed time reaches the bound, waiting a frame after (or before) each step as `shape` says,
// reading `clock.deltaTime()` at each add. The step may return false to cut the tween short
// (the thing it moves is gone, a finger took over); `alive()`, checked right after every wait,
// does the same before anything else happens in that frame. The await gives true when the tween
// ran out and false when it was cut, so a sequence can skip what follows a move it lost:
// `if (!co_await Tween(...)) co_return;`. Nothing snaps at the end: a step that must land
// exactly does so itself, or the sequence sets the end value after the await.
//
// It runs as a child of the awaiting sequence (its frame comes from the frame pool) and resumes
// in that sequence's place in each pass; stopping the sequence stops it.
template <class Clock, class Step, class Alive = TweenAlways>
class [[nodiscard]] Tween {
public:
    Tween(const Clock& clock, float duration, Step step, TweenShape shape = {}, Alive alive = {})
        : clock_(&clock),
          duration_(duration),
          shape_(shape),
          step_(std::move(step)),
          alive_(std::move(alive)) {}
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    bool await_ready() const noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Task::Handle parent) {
        body_ = Run(*this);
        child_ = std::move(body_).operator co_await();
        return child_.await_suspend(parent);
    }
    bool await_resume() const {
        child_.await_resume();
        return ranOut_;
    }

private:
    bool Within(float elapsed) const {
        switch (shape_.bound) {
            case TweenShape::Bound::Below:
                return elapsed < duration_;
            case TweenShape::Bound::UpTo:
                return elapsed <= duration_;
            case TweenShape::Bound::FractionUpTo:
                return elapsed / duration_ <= 1;
        }
        return false;
    }
    float Add(float elapsed) const { return elapsed + shape_.rate * clock_->deltaTime(); }
    bool CallStep(float elapsed) {
        if constexpr (std::is_void_v<decltype(step_(elapsed))>) {
            step_(elapsed);
            return true;
        } else {
            return static_cast<bool>(step_(elapsed));
        }
    }

    // One loop for every order: the wait and the add each sit at one of two places.
    static Task Run(Tween& self) {
        using Order = TweenShape::Order;
        const Order order = self.shape_.order;
        const bool waitFirst = order == Order::WaitThenStep || order == Order::WaitThenAdd;
        const bool addFirst = order == Order::AddThenStep || order == Order::WaitThenAdd;
        float elapsed = 0;
        while (self.Within(elapsed)) {
            if (waitFirst) {
                co_await NextFrame{};
                if (!self.alive_())
                    co_return;
            }
            if (addFirst)
                elapsed = self.Add(elapsed);
            if (!self.CallStep(elapsed))
                co_return;
            if (!addFirst)
                elapsed = self.Add(elapsed);
            if (!waitFirst) {
                co_await NextFrame{};
                if (!self.alive_())
                    co_return;
            }
        }
        self.ranOut_ = true;
    }

    const Clock* clock_;
    float duration_;
    TweenShape shape_;
    Step step_;
    Alive alive_;
    bool ranOut_ = false;
    Task body_;
    Task::ChildAwaiter child_{};
};

template <class Clock, class Step>
Tween(const Clock&, float, Step) -> Tween<Clock, Step>;
template <class Clock, class Step>
Tween(const Clock&, float, Step, TweenShape) -> Tween<Clock, Step>;
template <class Clock, class Step, class Alive>
Tween(const Clock&, float, Step, TweenShape, Alive) -> Tween<Clock, Step, Alive>;

}  // namespace engine
