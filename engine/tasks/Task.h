#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/tasks/Coroutine.h"
#include "engine/tasks/FramePool.h"
#include "engine/tasks/TaskHandle.h"

namespace engine {

class Scheduler;

enum class WaitKind : std::uint8_t { NextFrame, Seconds, SecondsRealtime, Until, While, Sequence };

// What a suspending sequence waits on, handed from an awaitable to its scheduler.
struct WaitRequest {
    WaitRequest() = default;
    explicit WaitRequest(WaitKind k, float s = 0.0f) : kind(k), seconds(s) {}
    WaitRequest(WaitKind k, void* p, bool (*t)(void*)) : kind(k), predicate(p), test(t) {}
    explicit WaitRequest(TaskHandle o) : kind(WaitKind::Sequence), other(o) {}

    WaitKind kind = WaitKind::NextFrame;
    float seconds = 0.0f;
    void* predicate = nullptr;
    bool (*test)(void*) = nullptr;
    TaskHandle other;
};

// A timed sequence: the return type of coroutine functions. It does nothing until it is given
// to Scheduler::Start or awaited by a running sequence (`co_await Flash();`), and it owns its
// frame until then: a Task dropped without being started destroys the frame.
class [[nodiscard]] Task {
public:
    class promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    // Hands control back to whoever awaited this sequence, or to the scheduler at the root.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        coro::coroutine_handle<> await_suspend(coro::coroutine_handle<Promise> self) noexcept {
            coro::coroutine_handle<> next = self.promise().continuation();
            if (next)
                return next;
            return coro::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    class promise_type {
    public:
        // Frames come from the pool so that steady-state starts do not allocate.
        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            FramePool::Free(frame, size);
        }

        Task get_return_object() noexcept { return Task(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error_ = std::current_exception(); }

        // For awaitables, from await_suspend: true to suspend, false to go on at once.
        bool Suspend(coro::coroutine_handle<> self, const WaitRequest& wait);
        // The same for a wait on a clock (Seconds or SecondsRealtime), without a request.
        bool SuspendFor(coro::coroutine_handle<> self, WaitKind clock, float seconds);
        // A stop asked for while this sequence runs: it must not start anything new.
        bool StopRequested() const;

        coro::coroutine_handle<> continuation() const { return continuation_; }
        const std::exception_ptr& error() const { return error_; }
        // A child runs inside its parent's root sequence and returns to the parent.
        void BindToParent(const promise_type& parent, coro::coroutine_handle<> parentFrame) {
            scheduler_ = parent.scheduler_;
            slot_ = parent.slot_;
            continuation_ = parentFrame;
        }

    private:
        friend class Scheduler;
        Scheduler* scheduler_ = nullptr;
        std::uint32_t slot_ = 0;
        coro::coroutine_handle<> continuation_;
        std::exception_ptr error_;
    };

    // `co_await child`: runs the child at once; the parent goes on the moment it completes and
    // sees any exception it let through.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        coro::coroutine_handle<> await_suspend(Handle parent) {
            if (parent.promise().StopRequested())
                return coro::noop_coroutine();
            child.promise().BindToParent(parent.promise(), parent);
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error())
                std::rethrow_exception(child.promise().error());
        }
    };

    Task() = default;
    Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    ~Task() { Reset(); }

    // False for a default-constructed or moved-from Task.
    bool valid() const { return static_cast<bool>(frame_); }

    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{frame_}; }

private:
    friend class Scheduler;
    explicit Task(Handle frame) : frame_(frame) {}
    Handle Release() { return std::exchange(frame_, {}); }
    void Reset() {
        if (frame_)
            std::exchange(frame_, {}).destroy();
    }

    Handle frame_;
};

// Resumes on the next frame's resume pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle self) {
        return self.promise().Suspend(self, WaitRequest(WaitKind::NextFrame));
    }
    void await_resume() const noexcept {}
};

// Scaled seconds: slowed by the time scale, paused while it is 0.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle self) {
        return self.promise().SuspendFor(self, WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
    float seconds;
};

// Real seconds, whatever the time scale.
struct WaitSecondsRealtime {
    explicit WaitSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle self) {
        return self.promise().SuspendFor(self, WaitKind::SecondsRealtime, seconds);
    }
    void await_resume() const noexcept {}
    float seconds;
};

// Goes on once `predicate()` is true: at once if it already is, otherwise at the first resume
// pass that finds it true (checked once per pass).
template <class Predicate>
class WaitUntil {
public:
    explicit WaitUntil(Predicate predicate) : predicate_(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle self) {
        return self.promise().Suspend(self, WaitRequest(WaitKind::Until, &predicate_, &Test));
    }
    void await_resume() const noexcept {}

private:
    static bool Test(void* predicate) {
        return static_cast<bool>((*static_cast<Predicate*>(predicate))());
    }
    Predicate predicate_;
};

// Goes on once `predicate()` is false, checked like WaitUntil.
template <class Predicate>
class WaitWhile {
public:
    explicit WaitWhile(Predicate predicate) : predicate_(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle self) {
        return self.promise().Suspend(self, WaitRequest(WaitKind::While, &predicate_, &Test));
    }
    void await_resume() const noexcept {}

private:
    static bool Test(void* predicate) {
        return static_cast<bool>((*static_cast<Predicate*>(predicate))());
    }
    Predicate predicate_;
};

// `co_await handle`: waits for another started sequence to finish or be stopped, without
// owning it; goes on at once if it is not running.
struct SequenceAwaiter {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle self) {
        return self.promise().Suspend(self, WaitRequest(other));
    }
    void await_resume() const noexcept {}
    TaskHandle other;
};

inline SequenceAwaiter operator co_await(const TaskHandle& other) noexcept {
    return SequenceAwaiter{other};
}

}  // namespace engine
