/*
 * Runs the same float-summing loop twice, once written out as a coroutine and once through an
 * awaited Tween, and requires identical traces; further cases cover cuts, guard cleanup and order
 * within a pass. Start runs a sequence at once up to its first wait, so things can already happen
 * at frame 0, and each Frame then resumes what is waiting. Sequences write into locals of the test
 * through pointers or references, so these must outlive them, and the expectations read them once
 * the frames have been driven.
 */
#include "engine/tasks/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tasks/Scheduler.h"
#include "engine/tasks/ScopeGuard.h"

namespace engine {
namespace {

// A frame loop with a fixed delta that is not exact in binary, so that sums drift as they do in
// the game.
struct Loop {
    Scheduler scheduler;
    FrameClock clock;
    int frame = 0;
    float dt = 0.1f;

    float deltaTime() const { return dt; }
    // The counter and clock move before Resume, so a sequence resumed in this pass already reads
    // the new frame number.
    void Frame() {
        ++frame;
        clock.deltaTime = dt;
        clock.time += static_cast<double>(dt);
        clock.realtime += static_cast<double>(dt);
        clock.frameCount = frame;
        scheduler.Resume(clock);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
};

// Equality is exact on the float, with no tolerance, so a tween that adds its deltas in another
// order or precision than the loop fails.
struct Seen {
    int frame;
    float elapsed;
    friend bool operator==(const Seen&, const Seen&) = default;
};
using Trace = std::vector<Seen>;

// GoogleTest finds this by argument lookup when it reports a mismatch. Hex floats show the last
// bit, where two decimal prints could look the same.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{frame " << s.frame << ", " << std::hexfloat << s.elapsed << "}";
}

// The loops a tween stands for, written out by hand: each notes the elapsed time its step sees
// and, last, the frame the sequence goes on in (elapsed -1).
using Order = TweenShape::Order;
using Bound = TweenShape::Bound;

bool Within(Bound bound, float elapsed, float duration) {
    switch (bound) {
        case Bound::Below:
            return elapsed < duration;
        case Bound::UpTo:
            return elapsed <= duration;
        // Not the same as UpTo for every input: the quotient is rounded, and a zero duration gives
        // NaN or infinity here, so no turn runs, whereas UpTo still admits elapsed 0.
        case Bound::FractionUpTo:
            return elapsed / duration <= 1;
    }
    return false;
}

Task ByHand(Loop* loop, Trace* trace, float duration, TweenShape shape) {
    float elapsed = 0;
    switch (shape.order) {
        case Order::AddThenStep:
            // The bound is tested before the add, so the last step can pass the duration. At rate
            // 8 and duration 2, the steps see about 0.8, 1.6 and 2.4.
            while (Within(shape.bound, elapsed, duration)) {
                elapsed += shape.rate * loop->deltaTime();
                trace->push_back({loop->frame, elapsed});
                co_await NextFrame{};
            }
            break;
        case Order::StepThenAdd:
            // The first step sees 0 in the frame the sequence starts. With UpTo and zero duration
            // that single step still runs, then one wait follows before the end.
            while (Within(shape.bound, elapsed, duration)) {
                trace->push_back({loop->frame, elapsed});
                elapsed += shape.rate * loop->deltaTime();
                co_await NextFrame{};
            }
            break;
        case Order::WaitThenStep:
            // Nothing follows the add, so the loop can end in the same frame as its last step,
            // unlike the two orders above that wait once more after it.
            while (Within(shape.bound, elapsed, duration)) {
                co_await NextFrame{};
                trace->push_back({loop->frame, elapsed});
                elapsed += shape.rate * loop->deltaTime();
            }
            break;
        case Order::WaitThenAdd:
            while (Within(shape.bound, elapsed, duration)) {
                co_await NextFrame{};
                elapsed += shape.rate * loop->deltaTime();
                trace->push_back({loop->frame, elapsed});
            }
            break;
    }
    // Sums start at 0 and only grow here, so -1 cannot be mistaken for a step.
    trace->push_back({loop->frame, -1});
}

Task ByTween(Loop* loop, Trace* trace, float duration, TweenShape shape) {
    // The lambda refers to parameters kept in this coroutine's frame, which stays alive while the
    // await is suspended. It returns nothing, so it cannot cut the tween, and the result must be
    // true.
    const bool ranOut = co_await Tween(
        *loop, duration,
        [&](float elapsed) {
            trace->push_back({loop->frame, elapsed});
        },
        shape);
    EXPECT_TRUE(ranOut);
    trace->push_back({loop->frame, -1});
}

struct ShapeCase {
    const char* name;
    TweenShape shape;
    float duration;
};

TEST(Tween, MovesFrameByFrameAsTheLoopItReplaces) {
    const ShapeCase cases[] = {
        {"add then step, below", {Order::AddThenStep, Bound::Below, 1}, 0.3f},
        {"add then step, up to", {Order::AddThenStep, Bound::UpTo, 1}, 0.3f},
        {"add then step, 8x rate", {Order::AddThenStep, Bound::Below, 8}, 2.0f},
        {"step then add, up to", {Order::StepThenAdd, Bound::UpTo, 1}, 0.5f},
        {"step then add, below", {Order::StepThenAdd, Bound::Below, 1}, 0.45f},
        {"wait then step, below", {Order::WaitThenStep, Bound::Below, 1}, 0.3f},
        {"wait then add, below", {Order::WaitThenAdd, Bound::Below, 1}, 0.25f},
        {"wait then add, fraction", {Order::WaitThenAdd, Bound::FractionUpTo, 1}, 0.3f},
        {"zero duration, up to", {Order::StepThenAdd, Bound::UpTo, 1}, 0.0f},
        {"zero duration, below", {Order::AddThenStep, Bound::Below, 1}, 0.0f},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Trace expected;
        Trace got;
        Loop a;
        Loop b;
        a.scheduler.Start(ByHand(&a, &expected, c.duration, c.shape));
        b.scheduler.Start(ByTween(&b, &got, c.duration, c.shape));
        // Well beyond the longest case, which takes about six turns, so both schedulers must be
        // empty afterwards.
        for (int i = 0; i < 40; ++i) {
            a.Frame();
            b.Frame();
        }
        // Calling back() on an empty vector is undefined, hence the assert. The end mark is then
        // checked so that two equally unfinished traces cannot pass.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected.back().elapsed, -1.0f);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(a.scheduler.RunningCount(), 0u);
        EXPECT_EQ(b.scheduler.RunningCount(), 0u);
    }
}

// A step that finds its target gone cuts the tween at once; the check after each wait cuts it
// before that frame's step; either way the await says so and the sequence can give up.
TEST(Tween, ACutEndsItAtOnceAndTheAwaitSaysSo) {
    struct CutCase {
        const char* name;
        bool checkAfterWait;
        // The target counts as gone from this frame on; 0 means before the first step, so the
        // sequence ends inside Start.
        int goneAtFrame;
        std::vector<int> stepFrames;
        int endFrame;
    };
    const CutCase cases[] = {
        // Started before frame 1, the first wait ends in frame 2's pass.
        {"step cuts", false, 3, {0, 2}, 3},
        {"check after the wait cuts", true, 3, {0, 2}, 3},
        {"gone before the first step", false, 0, {}, 0},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Loop loop;
        std::vector<int> steps;
        // Both start at values that a correct run must overwrite, so a sequence that never gets
        // past its await fails.
        int ended = -1;
        bool ranOut = true;
        bool after = false;
        // The captures live in the closure, not in the coroutine's frame, so body must stay a
        // named local: a temporary closure would be gone by the first resume.
        auto body = [&]() -> Task {
            const auto gone = [&] { return loop.frame >= c.goneAtFrame; };
            const auto step = [&](float) {
                if (!c.checkAfterWait && gone())
                    return false;
                steps.push_back(loop.frame);
                return true;
            };
            if (c.checkAfterWait) {
                // The predicate says whether to go on, hence the negation. Here the step never
                // looks at the target itself, so only this check can keep frame 3 out of the
                // steps.
                ranOut = co_await Tween(loop, 1.0f, step, {}, [&] { return !gone(); });
            } else {
                ranOut = co_await Tween(loop, 1.0f, step);
            }
            ended = loop.frame;
            if (!ranOut)
                co_return;
            after = true;
        };
        loop.scheduler.Start(body());
        // A tween of 1.0 at 0.1 a frame would run out well within 20 frames, so a missed cut shows
        // up as ranOut being true.
        loop.Frames(20);
        EXPECT_FALSE(ranOut);
        EXPECT_FALSE(after);
        EXPECT_EQ(steps, c.stepFrames);
        EXPECT_EQ(ended, c.endFrame);
    }
}

// Stopping the sequence that awaits a tween stops the tween, and the sequence's guards run
// whichever way it ends, also when the scheduler goes with it still waiting.
TEST(ScopeGuard, RunsHoweverTheSequenceEnds) {
    enum class End { RunOut, Stopped, SchedulerGone, Dismissed };
    const struct {
        const char* name;
        End end;
        int cleanups;
    } cases[] = {
        {"run out", End::RunOut, 1},
        {"stopped", End::Stopped, 1},
        {"scheduler gone", End::SchedulerGone, 1},
        {"dismissed", End::Dismissed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the block below, because in the scheduler-gone case the guard
        // increments it while loop is being destroyed.
        int cleanups = 0;
        int steps = 0;
        {
            Loop loop;
            auto body = [&]() -> Task {
                // The guard is a local of the coroutine, so it fires when the body finishes or
                // when its suspended frame is destroyed.
                ScopeGuard guard([&] { ++cleanups; });
                if (c.end == End::Dismissed)
                    guard.Dismiss();
                co_await Tween(loop, 0.5f, [&](float) { ++steps; });
            };
            const TaskHandle handle = loop.scheduler.Start(body());
            loop.Frames(2);
            if (c.end == End::Stopped)
                loop.scheduler.Stop(handle);
            if (c.end == End::RunOut || c.end == End::Dismissed)
                loop.Frames(10);
            if (c.end != End::SchedulerGone) {
                EXPECT_FALSE(handle.IsRunning());
            }
            const int stepsAtEnd = steps;
            // An ended tween must not step again. The scheduler-gone case has to be still waiting
            // after these five frames in all; more frames could let it run out and clean up too
            // early.
            loop.Frames(3);
            if (c.end != End::SchedulerGone) {
                EXPECT_EQ(steps, stepsAtEnd);
            }
            EXPECT_EQ(cleanups, c.end == End::SchedulerGone ? 0 : c.cleanups);
        }
        EXPECT_EQ(cleanups, c.cleanups);
    }
}

// The tween resumes in its sequence's place in the pass, as the loop it replaces did: two
// sequences started in turn keep their order every frame.
TEST(Tween, KeepsItsSequencesPlaceInThePass) {
    Loop loop;
    std::string order;
    // 0.35 lies between multiples of 0.1, so rounding cannot change the count: elapsed values near
    // 0, 0.1, 0.2 and 0.3 give four steps, matching the four turns of plain.
    auto tweened = [&]() -> Task { co_await Tween(loop, 0.35f, [&](float) { order += 'T'; }); };
    auto plain = [&]() -> Task {
        for (int i = 0; i < 4; ++i) {
            order += 'P';
            co_await NextFrame{};
        }
    };
    loop.scheduler.Start(tweened());
    loop.scheduler.Start(plain());
    loop.Frames(6);
    // The first pair comes from the two Start calls, the rest from the passes. A tween resumed
    // behind plain would turn later pairs into PT.
    EXPECT_EQ(order, "TPTPTPTP");
}

}  // namespace
}  // namespace engine
