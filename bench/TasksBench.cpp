#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "AllocationCounter.h"
#include "engine/tasks/Scheduler.h"

namespace {

using engine::FrameClock;
using engine::NextFrame;
using engine::Scheduler;
using engine::Task;
using engine::TaskOwner;
using engine::WaitSeconds;

Task Sleeper(float seconds) {
    while (true)
        co_await WaitSeconds(seconds);
}

// One resume pass over `state.range(0)` sequences whose waits are far from due: the common
// frame of a scene full of idle timers. Budget: 0.5 ms for 10,000.
void BM_ResumePassNothingDue(benchmark::State& state) {
    Scheduler scheduler;
    TaskOwner owner;
    for (int i = 0; i < state.range(0); ++i)
        (void)scheduler.Start(Sleeper(1000.0f + static_cast<float>(i)), &owner);
    FrameClock clock;
    for (auto _ : state) {
        clock.time += 1.0 / 60.0;
        clock.realtime += 1.0 / 60.0;
        scheduler.Resume(clock);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumePassNothingDue)->Arg(1000)->Arg(10000);

// 10,000 timers of one second started over 60 frames: about 167 fall due in each pass.
void BM_ResumePassStaggeredTimers(benchmark::State& state) {
    Scheduler scheduler;
    FrameClock clock;
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < 10000 / 60; ++i)
            (void)scheduler.Start(Sleeper(1.0f));
        clock.time += 1.0 / 60.0;
        scheduler.Resume(clock);
    }
    for (auto _ : state) {
        clock.time += 1.0 / 60.0;
        scheduler.Resume(clock);
    }
}
BENCHMARK(BM_ResumePassStaggeredTimers);

Task EveryFrame(long* ticks) {
    while (true) {
        co_await NextFrame();
        ++*ticks;
    }
}

// Every sequence resumes and waits again each pass.
void BM_ResumePassAllDue(benchmark::State& state) {
    Scheduler scheduler;
    long ticks = 0;
    for (int i = 0; i < state.range(0); ++i)
        (void)scheduler.Start(EveryFrame(&ticks));
    FrameClock clock;
    for (auto _ : state) {
        clock.time += 1.0 / 60.0;
        scheduler.Resume(clock);
    }
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumePassAllDue)->Arg(10000);

Task Instant(long* runs) {
    ++*runs;
    co_return;
}

// Create, start and finish a sequence that never suspends, with an owner and a name as
// components start them. Budget: 150 ns.
void BM_StartAndFinishAtOnce(benchmark::State& state) {
    Scheduler scheduler;
    TaskOwner owner;
    long runs = 0;
    for (auto _ : state)
        (void)scheduler.Start(Instant(&runs), &owner, "Instant");
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_StartAndFinishAtOnce);

Task OneFrame(long* runs) {
    co_await NextFrame();
    ++*runs;
}

// Start a sequence that waits one frame, then finish it in the next pass; per sequence, in
// batches of 1,000 so that the passes' fixed cost is shared as in a real frame.
void BM_StartWaitAndFinish(benchmark::State& state) {
    Scheduler scheduler;
    TaskOwner owner;
    FrameClock clock;
    long runs = 0;
    constexpr int kBatch = 1000;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            (void)scheduler.Start(OneFrame(&runs), &owner, "OneFrame");
        scheduler.Resume(clock);  // the frame they were started in
        scheduler.Resume(clock);  // the next one: they finish
    }
    benchmark::DoNotOptimize(runs);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_StartWaitAndFinish);

Task Child(long* runs) {
    co_await NextFrame();
    ++*runs;
}
Task Parent(long* runs) {
    co_await Child(runs);
    co_await Child(runs);
}

// A sequence with two children, each waiting a frame; per root sequence.
void BM_StartWithChildrenAndFinish(benchmark::State& state) {
    Scheduler scheduler;
    FrameClock clock;
    long runs = 0;
    constexpr int kBatch = 1000;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            (void)scheduler.Start(Parent(&runs));
        for (int pass = 0; pass < 3; ++pass)
            scheduler.Resume(clock);
    }
    benchmark::DoNotOptimize(runs);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_StartWithChildrenAndFinish);

// Start then stop a waiting sequence: a component that is deactivated again at once.
void BM_StartAndStop(benchmark::State& state) {
    Scheduler scheduler;
    TaskOwner owner;
    FrameClock clock;
    int n = 0;
    for (auto _ : state) {
        scheduler.Stop(scheduler.Start(Sleeper(1.0f), &owner));
        // Stopped waits leave the queue at the next pass.
        if (++n % 1024 == 0)
            scheduler.Resume(clock);
    }
}
BENCHMARK(BM_StartAndStop);

}  // namespace

// ---- A timed sequence against the floor: a plain list of (due, callback) timers

namespace timer_floor {

// What a game without sequences would write: every frame, fire and drop the timers due.
class TimerList {
public:
    void After(double now, float seconds, std::function<void()> callback) {
        timers_.push_back(Timer{now + static_cast<double>(seconds), std::move(callback)});
    }
    void Tick(double now) {
        for (std::size_t i = 0; i < timers_.size();) {
            if (timers_[i].due > now) {
                ++i;
                continue;
            }
            std::function<void()> callback = std::move(timers_[i].callback);
            timers_[i] = std::move(timers_.back());
            timers_.pop_back();
            callback();
        }
    }

private:
    struct Timer {
        double due;
        std::function<void()> callback;
    };
    std::vector<Timer> timers_;
};

}  // namespace timer_floor

constexpr int kTimedBatch = 1000;
constexpr float kTimedWait = 0.05f;  // three frames at 60 Hz
// Enough frames for every timer of a batch to finish within it, on both sides.
constexpr int kTimedFrames = 5;

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/item"] = static_cast<double>(AllocationCount() - before) /
                                    static_cast<double>(state.iterations() * kTimedBatch);
}

// The floor: 1,000 callbacks after 0.05 s, then the frames until all have run; per timer.
void BM_TimedFloorCallbackList(benchmark::State& state) {
    timer_floor::TimerList timers;
    FrameClock clock;
    long runs = 0;
    const auto batch = [&] {
        for (int i = 0; i < kTimedBatch; ++i)
            timers.After(clock.time, kTimedWait, [&runs] { ++runs; });
        for (int frame = 0; frame < kTimedFrames; ++frame) {
            clock.time += 1.0 / 60.0;
            timers.Tick(clock.time);
        }
    };
    batch();  // warm: the list has its capacity
    batch();
    const long long before = AllocationCount();
    for (auto _ : state)
        batch();
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(runs);
    state.SetItemsProcessed(state.iterations() * kTimedBatch);
}
BENCHMARK(BM_TimedFloorCallbackList);

Task AfterSeconds(float seconds, long* runs) {
    co_await WaitSeconds(seconds);
    ++*runs;
}

// The same with sequences started by an owner, as components start them: start, wait, finish.
// Goal: at most twice the floor, with no allocation.
void BM_TimedSequenceStartAndFinish(benchmark::State& state) {
    Scheduler scheduler;
    TaskOwner owner;
    FrameClock clock;
    long runs = 0;
    const auto batch = [&] {
        for (int i = 0; i < kTimedBatch; ++i)
            scheduler.Start(AfterSeconds(kTimedWait, &runs), &owner, "AfterSeconds");
        for (int frame = 0; frame < kTimedFrames; ++frame) {
            clock.time += 1.0 / 60.0;
            scheduler.Resume(clock);
        }
    };
    batch();  // warm: the records and the frame pool have their size
    batch();
    const long long before = AllocationCount();
    for (auto _ : state)
        batch();
    ReportAllocations(state, before);
    if (scheduler.RunningCount() != 0)
        state.SkipWithError("a batch did not finish within its frames");
    benchmark::DoNotOptimize(runs);
    state.SetItemsProcessed(state.iterations() * kTimedBatch);
}
BENCHMARK(BM_TimedSequenceStartAndFinish);
