/*
 * Runs coroutines as sequences that suspend on waits and are resumed by Resume passes. Start gives
 * a task a slot and runs it up to its first wait; BeginWait queues that wait, and later passes
 * resume what is ready in the order the waits began. Time waits go through two heaps, for scaled
 * and real time, and the others through an ordered list. Advancing a slot's generation when its
 * sequence ends makes old handles and queued waits stale without a search. Sequence code may call
 * Start and Stop itself, so records are looked up again after it has run.
 */
#include "engine/tasks/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

bool IsPredicate(WaitKind kind) {
    return kind == WaitKind::Until || kind == WaitKind::While;
}

// Negative and NaN durations count as 0: the wait still lasts until the next frame.
double Duration(float seconds) {
    return seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Set first so that scope guards run by the destruction below cannot start new sequences.
    closing_ = true;
    for (std::uint32_t slot = 0; slot < records_.size(); ++slot) {
        if (records_[slot].state != State::Suspended)
            continue;
        Unlink(slot);
        ++generations_[slot];
        --running_;
        Destroy(slot);
    }
}

TaskHandle Scheduler::Start(Task task, TaskOwner* owner, const char* debugName) {
    if (!task.valid() || closing_)
        return {};
    if (owner && owner->first_ != TaskOwner::kNone && owner->scheduler_ != this)
        throw std::logic_error("a TaskOwner's sequences must all run on one scheduler");
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
        generations_.push_back(1);
        // Gives the free list room for every slot up front, so the push in Destroy need not
        // allocate.
        free_.reserve(records_.capacity());
    }
    Record& rec = records_[slot];
    rec.root = task.Release();
    rec.leaf = rec.root;
    rec.name = debugName;
    rec.serial = nextSerial_++;
    rec.wait = {};
    rec.state = State::Suspended;
    rec.root.promise().scheduler_ = this;
    rec.root.promise().slot_ = slot;
    ++running_;
    // Linked before the first run, so that the sequence can already be stopped through its owner
    // during it.
    if (owner)
        Link(slot, owner);
    // Taken before Run because the sequence may finish there. The generation then moves on, and
    // the caller gets a handle that reports not running.
    const TaskHandle handle(this, slot, generations_[slot]);
    Run(slot, rec.root);
    return handle;
}

void Scheduler::Stop(TaskHandle handle) {
    if (!IsRunning(handle))
        return;
    const std::uint32_t slot = handle.slot_;
    // The bookkeeping comes before destruction, so scope guards already see this sequence as
    // stopped, and a second Stop with the same handle does nothing.
    Unlink(slot);
    ++generations_[slot];
    --running_;
    if (records_[slot].state == State::Running) {
        // Its frame is on the call stack: Run destroys it once it suspends.
        records_[slot].state = State::StopRequested;
        return;
    }
    Destroy(slot);
}

void Scheduler::StopAll(TaskOwner* owner) {
    if (!owner || owner->scheduler_ != this)
        return;
    // Stop unlinks before it destroys, so this walks on whatever scope guards start or stop.
    while (owner->first_ != TaskOwner::kNone) {
        const std::uint32_t slot = owner->first_;
        Stop(TaskHandle(this, slot, generations_[slot]));
    }
}

// A reused slot does not revive old handles: if a sequence in slot 3 has generation 1, ending it
// makes that 2, and the handle (3, 1) no longer matches.
bool Scheduler::IsRunning(TaskHandle handle) const {
    return handle.scheduler_ == this && handle.slot_ < generations_.size() &&
           generations_[handle.slot_] == handle.generation_;
}

void Scheduler::Resume(const FrameClock& clock) {
    if (inPass_)
        return;  // called from inside a sequence: the pass is already under way
    clock_ = clock;
    inPass_ = true;

    dueNow_.clear();
    TakeDue(scaledWaits_, clock_.time);
    TakeDue(realWaits_, clock_.realtime);
    // The heaps deliver by due time, but resuming goes by when the wait began. If wait 4 is due at
    // 10.2 and wait 7 at 10.1, a pass at 10.3 resumes 4 first.
    std::sort(dueNow_.begin(), dueNow_.end(),
              [](const TimeWait& a, const TimeWait& b) { return a.order < b.order; });

    // Frame waits still waiting are packed to the front in their order, and the due time waits
    // are resumed in between so that everything goes in the order its wait began.
    const std::size_t eligible = pastFrameWaits_;
    std::size_t kept = 0;
    std::size_t next = 0;
    std::size_t nextDue = 0;
    const auto resumeDueBefore = [&](std::uint64_t order) {
        while (nextDue < dueNow_.size() && dueNow_[nextDue].order < order) {
            // Copied and stepped past before running, so that if Run throws, EndPass does not
            // queue this wait again.
            const TimeWait wait = dueNow_[nextDue++];
            // Checked again here because a sequence resumed earlier in the pass may have stopped
            // this one.
            if (IsLive(wait.slot, wait.generation))
                Run(wait.slot, records_[wait.slot].leaf);
        }
    };
    try {
        while (next < eligible) {
            // A copy, since resumed sequences can add frame waits and reallocate the vector.
            const FrameWait wait = frameWaits_[next];
            resumeDueBefore(wait.order);
            ++next;
            if (!IsLive(wait.slot, wait.generation))
                continue;  // stopped
            bool ready = false;
            try {
                ready = IsReady(wait);
            } catch (...) {
                const char* name = records_[wait.slot].name;
                Stop(TaskHandle(this, wait.slot, wait.generation));
                Report(name, std::current_exception());
                continue;
            }
            if (ready) {
                Run(wait.slot, records_[wait.slot].leaf);
            } else {
                // Packing is safe in place because kept stays behind next. With waits A B C D E
                // where B and D are ready, the front becomes A C E, kept is 3 and next is 5.
                frameWaits_[kept++] = wait;
            }
        }
        // Every wait so far has a lower order than this, so all remaining due waits are resumed.
        resumeDueBefore(nextWaitOrder_);
    } catch (...) {
        EndPass(kept, next, nextDue);  // an error handler threw: keep every wait
        throw;
    }
    EndPass(kept, next, nextDue);
}

// Moves waits that have come due into dueNow_ and drops those whose sequence was stopped in the
// meantime.
void Scheduler::TakeDue(std::vector<TimeWait>& heap, double now) {
    while (!heap.empty() && heap.front().due <= now) {
        std::pop_heap(heap.begin(), heap.end(), LaterFirst{});
        if (IsLive(heap.back().slot, heap.back().generation))
            dueNow_.push_back(heap.back());
        heap.pop_back();
    }
}

void Scheduler::PushTimed(const TimeWait& wait) {
    std::vector<TimeWait>& heap = wait.kind == WaitKind::Seconds ? scaledWaits_ : realWaits_;
    heap.push_back(wait);
    std::push_heap(heap.begin(), heap.end(), LaterFirst{});
}

void Scheduler::EndPass(std::size_t kept, std::size_t next, std::size_t nextDue) {
    const auto first = frameWaits_.begin();
    // Removes the gap left by packing. After a throw, the waits from next onwards were not handled
    // and stay in the list.
    frameWaits_.erase(first + static_cast<std::ptrdiff_t>(kept),
                      first + static_cast<std::ptrdiff_t>(next));
    // Includes the waits begun during this pass, which makes them eligible in the next one.
    pastFrameWaits_ = frameWaits_.size();
    // Time waits that were due but not reached after a throw go back with their due times
    // unchanged.
    for (std::size_t i = nextDue; i < dueNow_.size(); ++i)
        PushTimed(dueNow_[i]);
    dueNow_.clear();
    // Every time wait begun since this pass started belongs to this pass's frame.
    for (TimeWait wait : newTimeWaits_) {
        if (!IsLive(wait.slot, wait.generation))
            continue;
        // Until here due holds only the duration: 0.5 seconds with the clock at 10.0 becomes 10.5.
        // A duration of 0 is due at once but is first looked at in the next pass.
        wait.due += wait.kind == WaitKind::Seconds ? clock_.time : clock_.realtime;
        PushTimed(wait);
    }
    newTimeWaits_.clear();
    // Stopped sequences leave their time waits in the heaps until due; sweep once they could
    // outnumber the live ones, which keeps the heaps within twice the running count.
    if (scaledWaits_.size() + realWaits_.size() > 2 * running_ + 64)
        DropStopped();
    inPass_ = false;
}

void Scheduler::DropStopped() {
    for (std::vector<TimeWait>* heap : {&scaledWaits_, &realWaits_}) {
        heap->erase(
            std::remove_if(heap->begin(), heap->end(),
                           [this](const TimeWait& w) { return !IsLive(w.slot, w.generation); }),
            heap->end());
        // Removing entries from the middle breaks the heap order, so it is rebuilt.
        std::make_heap(heap->begin(), heap->end(), LaterFirst{});
    }
}

bool Scheduler::IsReady(const FrameWait& wait) {
    const WaitRequest& request = records_[wait.slot].wait;
    switch (wait.kind) {
        case WaitKind::Until:
        case WaitKind::While:
            return request.test(request.predicate) == (wait.kind == WaitKind::Until);
        case WaitKind::Sequence:
            // A sequence that was stopped releases its waiters just as one that finished does.
            return !IsRunning(request.other);
        default:
            return true;
    }
}

// Returns true if the sequence must suspend, or false if the wait is already satisfied and it can
// carry on without losing a frame.
bool Scheduler::BeginWait(std::uint32_t slot, coro::coroutine_handle<> leaf,
                          const WaitRequest& wait) {
    // A sequence stopped from inside only suspends, so that Run can destroy it.
    if (records_[slot].state == State::StopRequested)
        return true;
    if (IsPredicate(wait.kind) && wait.test(wait.predicate) == (wait.kind == WaitKind::Until))
        return false;
    if (wait.kind == WaitKind::Sequence && !IsRunning(wait.other))
        return false;

    // Fetched only after the predicate has run, because a predicate that starts a sequence could
    // reallocate records_.
    Record& rec = records_[slot];
    // The leaf is the coroutine that began the wait and the one to resume; it differs from the
    // root when a child sequence is waiting.
    rec.leaf = leaf;
    rec.wait = wait;
    const std::uint64_t order = nextWaitOrder_++;
    if (wait.kind == WaitKind::Seconds || wait.kind == WaitKind::SecondsRealtime) {
        newTimeWaits_.push_back(
            TimeWait{Duration(wait.seconds), order, slot, generations_[slot], wait.kind});
    } else {
        frameWaits_.push_back(FrameWait{order, slot, generations_[slot], wait.kind});
    }
    return true;
}

void Scheduler::Run(std::uint32_t slot, coro::coroutine_handle<> frame) {
    records_[slot].state = State::Running;
    frame.resume();
    // Looked up after resuming, since the sequence may have started others and made records_ grow.
    Record& rec = records_[slot];
    // Tested before StopRequested, so a sequence that stops itself and then runs to its end still
    // goes through Finish and has its error reported.
    if (rec.root.done()) {
        Finish(slot);
    } else if (rec.state == State::StopRequested) {
        Destroy(slot);
    } else {
        rec.state = State::Suspended;
    }
}

void Scheduler::Finish(std::uint32_t slot) {
    Record& rec = records_[slot];
    // Error and name are copied out first because the promise is destroyed along with the frame.
    std::exception_ptr error = rec.root.promise().error_;
    const char* name = rec.name;
    // Stop has already done this for a stop request; repeating it would count the sequence down
    // twice.
    if (rec.state != State::StopRequested) {
        Unlink(slot);
        ++generations_[slot];
        --running_;
    }
    // Comes before Report so that the slot is already released if the error handler throws.
    Destroy(slot);
    if (error)
        Report(name, std::move(error));
}

void Scheduler::Destroy(std::uint32_t slot) {
    Record& rec = records_[slot];
    Task::Handle root = rec.root;  // not const: libc++ 13's destroy() is not a const member
    // Neither Suspended nor Running, so the destructor's loop and DumpRunning pass over the slot
    // while its scope guards run.
    rec.state = State::Dying;
    rec.root = {};
    rec.leaf = {};
    rec.wait = {};
    // Scope guards run here and may start or stop sequences, so `rec` is not used after.
    root.destroy();
    records_[slot].state = State::Free;
    // Freed only after the frame is gone, so a sequence started by a scope guard cannot take this
    // slot.
    free_.push_back(slot);
}

void Scheduler::Link(std::uint32_t slot, TaskOwner* owner) {
    owner->scheduler_ = this;
    Record& rec = records_[slot];
    rec.owner = owner;
    rec.ownerPrev = TaskOwner::kNone;
    // New sequences go to the head of the owner's list, so StopAll meets the newest first.
    rec.ownerNext = owner->first_;
    if (owner->first_ != TaskOwner::kNone)
        records_[owner->first_].ownerPrev = slot;
    owner->first_ = slot;
}

void Scheduler::Unlink(std::uint32_t slot) {
    Record& rec = records_[slot];
    if (!rec.owner)
        return;
    if (rec.ownerPrev != TaskOwner::kNone) {
        records_[rec.ownerPrev].ownerNext = rec.ownerNext;
    } else {
        // Without a predecessor this slot is the head, so the owner's own pointer has to move on.
        rec.owner->first_ = rec.ownerNext;
    }
    if (rec.ownerNext != TaskOwner::kNone)
        records_[rec.ownerNext].ownerPrev = rec.ownerPrev;
    rec.owner = nullptr;
    rec.ownerPrev = TaskOwner::kNone;
    rec.ownerNext = TaskOwner::kNone;
}

void Scheduler::Report(const char* name, std::exception_ptr error) {
    if (onError_) {
        onError_(name, std::move(error));
        return;
    }
    const char* shown = name ? name : "(unnamed)";
    try {
        // Rethrowing is how the message is reached, as an exception_ptr gives no direct access to
        // it.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "timed sequence %s failed: %s\n", shown, e.what());
    } catch (...) {
        std::fprintf(stderr, "timed sequence %s failed\n", shown);
    }
}

std::string Scheduler::DumpRunning() const {
    // NaN marks slots with no due time in the heaps, such as a wait begun since the last pass,
    // which has only a duration so far.
    std::vector<double> due(records_.size(), std::numeric_limits<double>::quiet_NaN());
    for (const std::vector<TimeWait>* heap : {&scaledWaits_, &realWaits_}) {
        for (const TimeWait& w : *heap) {
            if (IsLive(w.slot, w.generation))
                due[w.slot] = w.due;
        }
    }
    std::vector<std::uint32_t> slots;
    for (std::uint32_t slot = 0; slot < records_.size(); ++slot) {
        const State state = records_[slot].state;
        if (state == State::Suspended || state == State::Running)
            slots.push_back(slot);
    }
    // Slots are reused, so the serial is what gives the order in which sequences were started.
    std::sort(slots.begin(), slots.end(), [this](std::uint32_t a, std::uint32_t b) {
        return records_[a].serial < records_[b].serial;
    });

    std::string out;
    char buffer[96];
    for (std::uint32_t slot : slots) {
        const Record& rec = records_[slot];
        out += rec.name ? rec.name : "(unnamed)";
        out += ": ";
        if (rec.state == State::Running) {
            out += "running\n";
            continue;
        }
        const WaitRequest& wait = rec.wait;
        switch (wait.kind) {
            case WaitKind::NextFrame:
                out += "NextFrame";
                break;
            case WaitKind::Seconds:
            case WaitKind::SecondsRealtime: {
                const bool real = wait.kind == WaitKind::SecondsRealtime;
                // A half-second wait due at 10.5 prints as "WaitSeconds(0.5) until time 10.500".
                std::snprintf(buffer, sizeof buffer, "%s(%g)",
                              real ? "WaitSecondsRealtime" : "WaitSeconds",
                              static_cast<double>(wait.seconds));
                out += buffer;
                if (!std::isnan(due[slot])) {
                    std::snprintf(buffer, sizeof buffer, " until %s %.3f",
                                  real ? "realtime" : "time", due[slot]);
                    out += buffer;
                }
                break;
            }
            case WaitKind::Until:
                out += "WaitUntil";
                break;
            case WaitKind::While:
                out += "WaitWhile";
                break;
            case WaitKind::Sequence: {
                out += "sequence ";
                const TaskHandle& other = wait.other;
                const char* otherName =
                    IsRunning(other) ? records_[other.slot_].name : "(finished)";
                out += otherName ? otherName : "(unnamed)";
                break;
            }
        }
        if (rec.leaf != rec.root)
            out += ", in a child sequence";
        out += '\n';
    }
    return out;
}

}  // namespace engine
