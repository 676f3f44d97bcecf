#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/tasks/FrameClock.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/tasks/TaskOwner.h"

namespace engine {

// Runs the timed sequences of one frame loop.
//
// Timing: every wait belongs to a frame and resumes at the earliest in the resume pass of the
// next frame, so a wait of 0 s lasts exactly one frame. A wait begun inside a pass belongs to
// that pass's frame; one begun outside a pass belongs to the frame of the coming pass, since
// the frame loop runs Start and Update before it (a wait begun in LateUpdate therefore counts
// from the next frame). WaitSeconds(t) belonging to the frame whose scaled time is T resumes
// in the first later pass whose scaled time is >= T + t; WaitSecondsRealtime does the same on
// real time. Predicates and awaited sequences are checked once in each later pass.
//
// Order: a pass resumes sequences in the order they began their current wait; for sequences
// started in one frame, that is start order. Waits begun during a pass, and sequences started
// during it, wait for a later pass.
class Scheduler {
public:
    using ErrorHandler = std::function<void(const char* debugName, std::exception_ptr)>;

    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    // Destroys every sequence still running (their scope guards run).
    ~Scheduler();

    // Runs `task` at once until it first suspends, then from Resume. `debugName` must outlive
    // the sequence (a string literal). Returns a stale handle for an empty task or one that
    // completes without suspending.
    TaskHandle Start(Task task, TaskOwner* owner = nullptr, const char* debugName = nullptr);

    // Destroys the sequence's frame and the children it awaits; it never resumes again. From
    // inside that sequence (or anything it is running) the frame is destroyed as soon as the
    // sequence suspends. Stale handles are ignored.
    void Stop(TaskHandle handle);
    // Stops every sequence started with `owner`; costs as much as it has.
    void StopAll(TaskOwner* owner);
    bool IsRunning(TaskHandle handle) const;

    // Once per frame, after Update.
    void Resume(const FrameClock& clock);
    // The frame loop's clock (anything with Time's accessors), without this layer depending on
    // it.
    template <class Clock>
    requires requires(const Clock& c) {
        c.time();
        c.deltaTime();
        c.timeScale();
        c.realtimeSinceStartup();
        c.frameCount();
    }
    void Resume(const Clock& clock) {
        Resume(FrameClock{clock.time(), clock.deltaTime(), clock.timeScale(),
                          clock.realtimeSinceStartup(), clock.frameCount()});
    }
    // The clock of the latest resume pass.
    const FrameClock& clock() const { return clock_; }

    // Exceptions that leave a sequence end it and go here (by default to stderr).
    void SetErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }

    // One line per running sequence, in start order: its debug name and what it waits on.
    std::string DumpRunning() const;
    std::size_t RunningCount() const { return running_; }

private:
    friend class Task::promise_type;

    enum class State : std::uint8_t { Free, Suspended, Running, StopRequested, Dying };

    // What every start, wait and finish touches comes first, the wait's kind and length with it.
    struct Record {
        Task::Handle root;
        coro::coroutine_handle<> leaf;  // the innermost frame, resumed when the wait is over
        TaskOwner* owner = nullptr;
        std::uint32_t ownerPrev = TaskOwner::kNone;
        std::uint32_t ownerNext = TaskOwner::kNone;
        State state = State::Free;
        WaitRequest wait;
        const char* name = nullptr;
        std::uint64_t serial = 0;  // start order
    };

    // A wait checked every pass: next frame, predicates, another sequence.
    struct FrameWait {
        std::uint64_t order;  // when the wait began, counted across every kind of wait
        std::uint32_t slot;
        std::uint32_t generation;
        WaitKind kind;
    };
    // A wait on one of the two clocks: `due` is the end on that clock, or while the frame it
    // began in has no clock yet, its duration. Due waits come off the front of a queue in end
    // order, so a pass over many idle timers costs nothing.
    struct TimeWait {
        double due;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t generation;
        WaitKind kind;
    };

    // Heap order for std::push_heap and friends: the earliest end on top, ties in wait order.
    struct LaterFirst {
        bool operator()(const TimeWait& a, const TimeWait& b) const {
            return a.due > b.due || (a.due == b.due && a.order > b.order);
        }
    };
    // The waits on one clock, earliest end first (ties in wait order). Waits mostly begin in end
    // order (equal durations begun in turn, or later frames), so those join a sorted run at its
    // back and leave from its front; one that ends before the run's last goes to a heap.
    class TimeQueue {
    public:
        bool empty() const { return head_ == run_.size() && heap_.empty(); }
        std::size_t size() const { return run_.size() - head_ + heap_.size(); }
        const TimeWait& front() const { return FromRun() ? run_[head_] : heap_.front(); }
        void push(const TimeWait& wait);
        // Waits in the order they began, each at its end on this queue's clock.
        void Append(const TimeWait* first, const TimeWait* last);
        void pop();
        // Keeps only the waits for which `keep` is true.
        template <class Keep>
        void Filter(Keep keep);
        template <class Visit>
        void ForEach(Visit visit) const {
            for (std::size_t i = head_; i < run_.size(); ++i)
                visit(run_[i]);
            for (const TimeWait& w : heap_)
                visit(w);
        }

    private:
        bool FromRun() const {
            return head_ < run_.size() &&
                   (heap_.empty() || !LaterFirst{}(run_[head_], heap_.front()));
        }
        std::vector<TimeWait> run_;  // sorted; those before head_ have left
        std::size_t head_ = 0;
        std::vector<TimeWait> heap_;
    };

    bool BeginWait(std::uint32_t slot, coro::coroutine_handle<> leaf, const WaitRequest& wait);
    bool BeginTimedWait(std::uint32_t slot, coro::coroutine_handle<> leaf, WaitKind clock,
                        float seconds);
    bool IsReady(const FrameWait& wait);
    bool IsLive(std::uint32_t slot, std::uint32_t generation) const {
        return generations_[slot] == generation;
    }
    void TakeDue(TimeQueue& queue, double now);
    void PushTimed(const TimeWait& wait);
    void EndPass(std::size_t kept, std::size_t next, std::size_t nextDue);
    void DropStopped();
    void Run(std::uint32_t slot, coro::coroutine_handle<> frame);
    void Finish(std::uint32_t slot);
    void Destroy(std::uint32_t slot);
    void Link(std::uint32_t slot, TaskOwner* owner);
    void Unlink(std::uint32_t slot);
    void Report(const char* name, std::exception_ptr error);

    std::vector<Record> records_;
    std::vector<std::uint32_t> generations_;  // per slot; a handle matches while it is equal
    std::vector<std::uint32_t> free_;
    // In the order the waits began; those from index `pastFrameWaits_` on began in the frame
    // of the coming pass, before it, so that pass leaves them alone.
    std::vector<FrameWait> frameWaits_;
    std::size_t pastFrameWaits_ = 0;
    TimeQueue scaledWaits_;
    TimeQueue realWaits_;
    // Time waits begun since the last pass started: their frame's clock is the coming (or
    // current) pass's, so they join the heaps as that pass ends.
    std::vector<TimeWait> newTimeWaits_;
    std::vector<TimeWait> dueNow_;
    FrameClock clock_;
    bool inPass_ = false;
    bool closing_ = false;
    std::size_t running_ = 0;
    std::uint64_t nextSerial_ = 0;
    std::uint64_t nextWaitOrder_ = 0;
    ErrorHandler onError_;
};

}  // namespace engine
