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
// Timing: every wait belongs to the frame it was begun in and resumes at the earliest on the
// resume pass of the next frame. A wait begun inside a resume pass belongs to that pass's
// frame; one begun outside a pass (Start, Update) belongs to the frame of the next pass, since
// the frame loop resumes sequences after Update. WaitSeconds(t) begun in the frame whose
// scaled time is T resumes at the first later pass whose scaled time is >= T + t;
// WaitSecondsRealtime does the same with real time. So a wait of 0 s lasts exactly one frame.
//
// Order: each pass resumes sequences in the order they began their current wait (for
// sequences started in one frame that is start order). Waits begun during a pass, and
// sequences started during it, wait for the next pass.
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

    struct Record {
        Task::Handle root;
        coro::coroutine_handle<> leaf;  // the innermost frame, resumed when the wait is over
        TaskOwner* owner = nullptr;
        std::uint32_t ownerPrev = TaskOwner::kNone;
        std::uint32_t ownerNext = TaskOwner::kNone;
        const char* name = nullptr;
        std::uint64_t serial = 0;  // start order
        State state = State::Free;
        WaitRequest wait;
    };

    // One suspended wait, in the order waits began. The times sit here so that a pass over
    // many not-yet-due waits reads only this array.
    struct Waiter {
        double due;  // until the wait's frame has a clock: its duration
        std::uint32_t slot;
        std::uint32_t generation;
        std::uint32_t pass;  // the pass of the frame the wait began in
        WaitKind kind;
    };

    bool BeginWait(std::uint32_t slot, coro::coroutine_handle<> leaf, const WaitRequest& wait);
    bool IsReady(const Waiter& waiter);
    void Run(std::uint32_t slot, coro::coroutine_handle<> frame);
    void Finish(std::uint32_t slot);
    void Destroy(std::uint32_t slot);
    void Link(std::uint32_t slot, TaskOwner* owner);
    void Unlink(std::uint32_t slot);
    void Report(const char* name, std::exception_ptr error);

    std::vector<Record> records_;
    std::vector<std::uint32_t> generations_;  // per slot; a handle matches while it is equal
    std::vector<std::uint32_t> free_;
    std::vector<Waiter> waiting_;
    FrameClock clock_;
    std::uint32_t pass_ = 0;
    bool inPass_ = false;
    bool closing_ = false;
    std::size_t running_ = 0;
    std::uint64_t nextSerial_ = 0;
    ErrorHandler onError_;
};

}  // namespace engine
