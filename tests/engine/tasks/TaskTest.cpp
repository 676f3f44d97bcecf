/*
 * Watches coroutine tasks from inside: the bodies bump a step counter that shows how far they ran,
 * and a parameter kept in the frame reports when that frame is freed. A task stays idle until
 * Scheduler::Start runs it to its first suspension. Later Resume passes carry it on, and its
 * handle stops reporting it as running once the body ends.
 */
#include "engine/tasks/Task.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/tasks/Scheduler.h"

namespace engine {
namespace {

// A task owns its frame, so a copy would give one frame two owners; a handle has no cleanup to do
// and can be copied freely.
static_assert(!std::is_copy_constructible_v<Task> && std::is_nothrow_move_constructible_v<Task>);
static_assert(std::is_trivially_copyable_v<TaskHandle>);

// Counts its own destruction: a parameter lives in the frame, so it dies with the frame.
struct Witness {
    int* destroyed;
    explicit Witness(int* d) : destroyed(d) {}
    Witness(const Witness& other) = delete;
    // Nulls the source, so the temporary moved into the frame adds nothing when it dies and one
    // frame counts exactly once.
    Witness(Witness&& other) noexcept : destroyed(std::exchange(other.destroyed, nullptr)) {}
    ~Witness() {
        if (destroyed)
            ++*destroyed;
    }
};

Task Body(Witness witness, int* steps) {
    ++*steps;
    co_await NextFrame();
    ++*steps;
    (void)witness;
}

TEST(Task, DoesNothingUntilStartedAndDroppingItDestroysTheFrame) {
    int destroyed = 0;
    int steps = 0;
    {
        Task task = Body(Witness(&destroyed), &steps);
        Task moved = std::move(task);
        EXPECT_FALSE(task.valid());
        EXPECT_TRUE(moved.valid());
        EXPECT_EQ(0, steps);
        EXPECT_EQ(0, destroyed);
    }
    EXPECT_EQ(0, steps);
    EXPECT_EQ(1, destroyed);
}

TEST(Task, StartRunsItToItsFirstSuspension) {
    Scheduler scheduler;
    int destroyed = 0;
    int steps = 0;
    const TaskHandle h = scheduler.Start(Body(Witness(&destroyed), &steps));
    EXPECT_EQ(1, steps);
    EXPECT_TRUE(h.IsRunning());
    scheduler.Resume(FrameClock{});  // the pass of the frame it was started in
    EXPECT_EQ(1, steps);
    // NextFrame is over only on this second pass; the body then ends and its frame is freed
    // although h still exists.
    scheduler.Resume(FrameClock{});
    EXPECT_EQ(2, steps);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(1, destroyed);
}

TEST(Task, EmptyOrAtOnceCompletingTasksGiveStaleHandles) {
    Scheduler scheduler;
    EXPECT_FALSE(scheduler.Start(Task()).IsRunning());
    struct Quick {
        static Task Run(int* steps) {
            ++*steps;
            co_return;
        }
    };
    int steps = 0;
    EXPECT_FALSE(scheduler.Start(Quick::Run(&steps)).IsRunning());
    EXPECT_EQ(1, steps);
    EXPECT_EQ(0u, scheduler.RunningCount());
}

Task Instant(int* steps) {
    ++*steps;
    co_return;
}
Task AwaitsInstantChildren(int* steps) {
    co_await Instant(steps);
    co_await Instant(steps);
    ++*steps;
}

TEST(Task, AwaitingAChildThatNeverSuspendsGoesOnAtOnce) {
    Scheduler scheduler;
    int steps = 0;
    const TaskHandle h = scheduler.Start(AwaitsInstantChildren(&steps));
    // One step from each child plus the parent's own, without a single Resume.
    EXPECT_EQ(3, steps);
    EXPECT_FALSE(h.IsRunning());
}

}  // namespace
}  // namespace engine
