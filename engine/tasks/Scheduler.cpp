/*
 * Runs coroutine sequences cooperatively: Start runs one at once up to its first wait, and Resume
 * later continues those whose wait is over, in the order the waits began. Waits for a frame, a
 * predicate or another sequence sit in frameWaits_; waits on a clock gather in newTimeWaits_ until
 * EndPass gives them an end time and queues them. A sequence occupies a reusable slot whose
 * generation changes when it ends, so its old handles and queued waits stop matching. A running
 * sequence may start others and grow records_, so records are looked up again after its code has
 * run.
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
    // Makes Start refuse from here on: scope guards in the frames destroyed below could otherwise
    // add records during the loop.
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

// Start, the wait on a clock and the pass are flattened (their helpers inlined): those calls are
// most of what a short sequence costs. The rare paths stay out of line.
[[gnu::flatten]] TaskHandle Scheduler::Start(Task task, TaskOwner* owner, const char* debugName) {
    if (!task.valid() || closing_)
        return {};
    // Checked before a slot is taken or the task released, so the throw leaves the scheduler
    // unchanged. An owner with no linked sequences may move to another scheduler.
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
        // Sets aside room for each slot now, so that Destroy can return one without allocating.
        free_.reserve(records_.capacity());
    }
    Record& rec = records_[slot];
    rec.root = task.Release();
    rec.leaf = rec.root;
    rec.name = debugName;
    rec.serial = nextSerial_++;
    rec.state = State::Suspended;
    rec.root.promise().scheduler_ = this;
    rec.root.promise().slot_ = slot;
    ++running_;
    if (owner)
        Link(slot, owner);
    // Made before Run, because a sequence that ends without waiting raises the slot's generation;
    // the handle must then read as ended rather than match the slot's next user.
    const TaskHandle handle(this, slot, generations_[slot]);
    Run(slot, rec.root);
    return handle;
}

void Scheduler::Stop(TaskHandle handle) {
    if (!IsRunning(handle))
        return;
    const std::uint32_t slot = handle.slot_;
    // The bookkeeping comes before the frame is destroyed, so scope guards already see the
    // sequence as ended and a second Stop from them does nothing.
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

bool Scheduler::IsRunning(TaskHandle handle) const {
    // A handle for slot 3 at generation 1 goes stale when that sequence ends and the slot moves on
    // to 2, even if another sequence then takes slot 3.
    return handle.scheduler_ == this && handle.slot_ < generations_.size() &&
           generations_[handle.slot_] == handle.generation_;
}

[[gnu::flatten]] void Scheduler::Resume(const FrameClock& clock) {
    if (inPass_)
        return;  // called from inside a sequence: the pass is already under way
    clock_ = clock;
    inPass_ = true;

    dueNow_.clear();
    TakeDue(scaledWaits_, clock_.time);
    TakeDue(realWaits_, clock_.realtime);
    // They come in end order, which is mostly also the order their waits began.
    const auto earlierWait = [](const TimeWait& a, const TimeWait& b) { return a.order < b.order; };
    if (!std::is_sorted(dueNow_.begin(), dueNow_.end(), earlierWait))
        std::sort(dueNow_.begin(), dueNow_.end(), earlierWait);

    // Frame waits still waiting are packed to the front in their order, and the due time waits
    // are resumed in between so that everything goes in the order its wait began.
    const std::size_t eligible = pastFrameWaits_;
    std::size_t kept = 0;
    std::size_t next = 0;
    std::size_t nextDue = 0;
    const auto resumeDueBefore = [&](std::uint64_t order) {
        while (nextDue < dueNow_.size() && dueNow_[nextDue].order < order) {
            const TimeWait wait = dueNow_[nextDue++];
            if (IsLive(wait.slot, wait.generation))
                Run(wait.slot, records_[wait.slot].leaf);
        }
    };
    try {
        // The bound is the number of waits present when the last pass ended. If that was 3, a wait
        // begun since sits at index 3 or later and is first looked at in the next pass.
        while (next < eligible) {
            // A copy, because a resumed sequence may append to frameWaits_ and move its elements.
            const FrameWait wait = frameWaits_[next];
            resumeDueBefore(wait.order);
            // Advanced only after the earlier time waits have run: if one of them throws, EndPass
            // still keeps this wait.
            ++next;
            if (!IsLive(wait.slot, wait.generation))
                continue;  // stopped
            bool ready = false;
            try {
                ready = IsReady(wait);
            } catch (...) {
                // Read before Stop, after which the slot may belong to another sequence.
                const char* name = records_[wait.slot].name;
                Stop(TaskHandle(this, wait.slot, wait.generation));
                Report(name, std::current_exception());
                continue;
            }
            if (ready) {
                Run(wait.slot, records_[wait.slot].leaf);
            } else {
                frameWaits_[kept++] = wait;
            }
        }
        // nextWaitOrder_ is above every order handed out so far, so this resumes all that is left
        // in dueNow_.
        resumeDueBefore(nextWaitOrder_);
    } catch (...) {
        EndPass(kept, next, nextDue);  // an error handler threw: keep every wait
        throw;
    }
    EndPass(kept, next, nextDue);
}

// Keeps a sorted run for waits that arrive in end order, which then need no heap work, and a heap
// for the rest. With a run whose last wait ends at 5, one ending at 6 joins the run and one ending
// at 4 goes to the heap.
void Scheduler::TimeQueue::push(const TimeWait& wait) {
    if (run_.size() == head_) {
        run_.clear();
        head_ = 0;
    }
    if (run_.empty() || !LaterFirst{}(run_.back(), wait)) {
        run_.push_back(wait);
        return;
    }
    heap_.push_back(wait);
    std::push_heap(heap_.begin(), heap_.end(), LaterFirst{});
}

void Scheduler::TimeQueue::Append(const TimeWait* first, const TimeWait* last) {
    if (first == last)
        return;
    if (run_.size() == head_) {
        run_.clear();
        head_ = 0;
    }
    // In one piece when they are in end order and none ends before the run's last.
    bool inOrder = run_.empty() || !LaterFirst{}(run_.back(), *first);
    for (const TimeWait* w = first + 1; inOrder && w != last; ++w)
        inOrder = !LaterFirst{}(w[-1], *w);
    if (inOrder) {
        run_.insert(run_.end(), first, last);
        return;
    }
    for (const TimeWait* w = first; w != last; ++w)
        push(*w);
}

inline void Scheduler::TimeQueue::pop() {
    if (!FromRun()) {
        std::pop_heap(heap_.begin(), heap_.end(), LaterFirst{});
        heap_.pop_back();
        return;
    }
    // Leaving the run only moves head_. The erase below shifts at most as many entries as have
    // left, for example 300 when head_ is 300 of 600, so its cost is spread over the pops.
    ++head_;
    if (head_ == run_.size()) {
        run_.clear();
        head_ = 0;
    } else if (head_ >= 256 && 2 * head_ >= run_.size()) {
        // The run never empties while waits keep joining: drop what has left once it is half.
        run_.erase(run_.begin(), run_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
}

template <class Keep>
void Scheduler::TimeQueue::Filter(Keep keep) {
    const auto drop = [&](const TimeWait& w) { return !keep(w); };
    // Entries before head_ were already taken. Their sequences may still be running and pass
    // `keep`, so they have to go before head_ returns to 0 or they would be waiting again.
    run_.erase(run_.begin(), run_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
    run_.erase(std::remove_if(run_.begin(), run_.end(), drop), run_.end());
    heap_.erase(std::remove_if(heap_.begin(), heap_.end(), drop), heap_.end());
    // Removal leaves the run sorted but can break the heap's order, so the heap is rebuilt.
    std::make_heap(heap_.begin(), heap_.end(), LaterFirst{});
}

void Scheduler::TakeDue(TimeQueue& queue, double now) {
    while (!queue.empty() && queue.front().due <= now) {
        const TimeWait& wait = queue.front();
        if (IsLive(wait.slot, wait.generation))
            dueNow_.push_back(wait);
        // `wait` refers into the queue, so it is copied to dueNow_ before this.
        queue.pop();
    }
}

void Scheduler::PushTimed(const TimeWait& wait) {
    (wait.kind == WaitKind::Seconds ? scaledWaits_ : realWaits_).push(wait);
}

void Scheduler::EndPass(std::size_t kept, std::size_t next, std::size_t nextDue) {
    // Entries from kept up to next are resumed, stopped or already copied forward. With kept 2 and
    // next 5 out of 8, entries 2 to 4 go and 5 to 7 close up behind the kept ones, still in the
    // order they began.
    const auto first = frameWaits_.begin();
    frameWaits_.erase(first + static_cast<std::ptrdiff_t>(kept),
                      first + static_cast<std::ptrdiff_t>(next));
    // Includes the waits begun during this pass, which makes them eligible in the next.
    pastFrameWaits_ = frameWaits_.size();
    // Something is left here only when the pass was cut short. These end times have been reached,
    // so they can be taken again at the next pass.
    for (std::size_t i = nextDue; i < dueNow_.size(); ++i)
        PushTimed(dueNow_[i]);
    dueNow_.clear();
    // Every time wait begun since this pass started belongs to this pass's frame.
    // Mostly they are all on the scaled clock, in end order too: they join it in one piece.
    std::size_t live = 0;
    bool allScaled = true;
    for (const TimeWait& wait : newTimeWaits_) {
        if (!IsLive(wait.slot, wait.generation))
            continue;
        // Packs the live waits in place; `live` never gets ahead of the loop, so no unread entry
        // is overwritten.
        TimeWait& joining = newTimeWaits_[live++];
        joining = wait;
        // Up to here `due` holds a duration: 0.5 seconds on a pass with time 10 becomes an end at
        // 10.5.
        joining.due += wait.kind == WaitKind::Seconds ? clock_.time : clock_.realtime;
        allScaled = allScaled && wait.kind == WaitKind::Seconds;
    }
    if (allScaled) {
        scaledWaits_.Append(newTimeWaits_.data(), newTimeWaits_.data() + live);
    } else {
        for (std::size_t i = 0; i < live; ++i)
            PushTimed(newTimeWaits_[i]);
    }
    newTimeWaits_.clear();
    // Stopped sequences leave their time waits in the queues until due; sweep once they could
    // outnumber the live ones, which keeps the queues within twice the running count.
    if (scaledWaits_.size() + realWaits_.size() > 2 * running_ + 64)
        DropStopped();
    inPass_ = false;
}

// The fixed part of the threshold spares small loads from frequent sweeps: with 10 running
// sequences, this happens only above 84 queued waits.
[[gnu::noinline]] void Scheduler::DropStopped() {
    const auto live = [this](const TimeWait& w) { return IsLive(w.slot, w.generation); };
    scaledWaits_.Filter(live);
    realWaits_.Filter(live);
}

bool Scheduler::IsReady(const FrameWait& wait) {
    const WaitRequest& request = records_[wait.slot].wait;
    switch (wait.kind) {
        case WaitKind::Until:
        case WaitKind::While:
            // Until is ready when the test gives true, While when it gives false; comparing with
            // the kind covers both.
            return request.test(request.predicate) == (wait.kind == WaitKind::Until);
        case WaitKind::Sequence:
            return !IsRunning(request.other);
        default:
            return true;
    }
}

// Returns true to leave the sequence suspended and false to let it go on at once, as when its
// predicate is already satisfied or the other sequence has ended. `leaf` is the frame to resume
// later, which may be that of a child sequence rather than the root.
bool Scheduler::BeginWait(std::uint32_t slot, coro::coroutine_handle<> leaf,
                          const WaitRequest& wait) {
    // A sequence stopped from inside only suspends, so that Run can destroy it.
    if (records_[slot].state == State::StopRequested)
        return true;
    if (IsPredicate(wait.kind) && wait.test(wait.predicate) == (wait.kind == WaitKind::Until))
        return false;
    if (wait.kind == WaitKind::Sequence && !IsRunning(wait.other))
        return false;

    if (wait.kind == WaitKind::Seconds || wait.kind == WaitKind::SecondsRealtime)
        return BeginTimedWait(slot, leaf, wait.kind, wait.seconds);
    Record& rec = records_[slot];
    rec.leaf = leaf;
    rec.wait = wait;
    frameWaits_.push_back(FrameWait{nextWaitOrder_++, slot, generations_[slot], wait.kind});
    return true;
}

[[gnu::flatten]] bool Scheduler::BeginTimedWait(std::uint32_t slot, coro::coroutine_handle<> leaf,
                                                WaitKind clock, float seconds) {
    Record& rec = records_[slot];
    if (rec.state == State::StopRequested)
        return true;
    rec.leaf = leaf;
    // Only these two are read back for a wait on a clock.
    rec.wait.kind = clock;
    rec.wait.seconds = seconds;
    // Stores a duration, not an end time: a wait begun between two passes counts from the clock of
    // the coming one, which is not known yet. EndPass adds it.
    newTimeWaits_.push_back(
        TimeWait{Duration(seconds), nextWaitOrder_++, slot, generations_[slot], clock});
    return true;
}

// Returns when the sequence suspends again or ends, then settles what became of it. A stop asked
// for while it ran is carried out here, once its frame is no longer executing.
inline void Scheduler::Run(std::uint32_t slot, coro::coroutine_handle<> frame) {
    records_[slot].state = State::Running;
    frame.resume();
    Record& rec = records_[slot];
    // Tested first because a sequence that stopped itself and then ran to its end is both done and
    // StopRequested; Finish handles that pair.
    if (rec.root.done()) {
        Finish(slot);
    } else if (rec.state == State::StopRequested) {
        Destroy(slot);
    } else {
        rec.state = State::Suspended;
    }
}

// Takes the error and name out before Destroy frees the frame and the slot. Reporting comes last,
// so an error handler that throws or starts sequences finds the bookkeeping complete.
inline void Scheduler::Finish(std::uint32_t slot) {
    Record& rec = records_[slot];
    std::exception_ptr error;
    if (rec.root.promise().error_)
        error = std::move(rec.root.promise().error_);
    const char* name = rec.name;
    // Stop has already done these steps for a stopped sequence; repeating them would count it out
    // of running_ twice.
    if (rec.state != State::StopRequested) {
        Unlink(slot);
        ++generations_[slot];
        --running_;
    }
    Destroy(slot);
    if (error)
        Report(name, std::move(error));
}

// Callers have already unlinked the slot and raised its generation. Dying keeps the slot out of
// the destructor's loop and of DumpRunning while scope guards run.
inline void Scheduler::Destroy(std::uint32_t slot) {
    Record& rec = records_[slot];
    Task::Handle root = rec.root;  // not const: libc++ 13's destroy() is not a const member
    rec.state = State::Dying;
    rec.root = {};
    rec.leaf = {};
    // Scope guards run here and may start or stop sequences, so `rec` is not used after.
    root.destroy();
    // Offered for reuse only now, so a sequence started by a scope guard cannot land in the slot
    // being torn down.
    records_[slot].state = State::Free;
    free_.push_back(slot);
}

// Adds the slot at the front of the owner's doubly linked list, so StopAll meets the newest
// sequence first. Links are slot numbers, which stay valid when records_ grows.
inline void Scheduler::Link(std::uint32_t slot, TaskOwner* owner) {
    owner->scheduler_ = this;
    Record& rec = records_[slot];
    rec.owner = owner;
    rec.ownerPrev = TaskOwner::kNone;
    rec.ownerNext = owner->first_;
    if (owner->first_ != TaskOwner::kNone)
        records_[owner->first_].ownerPrev = slot;
    owner->first_ = slot;
}

inline void Scheduler::Unlink(std::uint32_t slot) {
    Record& rec = records_[slot];
    if (!rec.owner)
        return;
    // Without a previous entry the slot is the list's head, so the owner's first_ has to move on
    // instead.
    if (rec.ownerPrev != TaskOwner::kNone) {
        records_[rec.ownerPrev].ownerNext = rec.ownerNext;
    } else {
        rec.owner->first_ = rec.ownerNext;
    }
    if (rec.ownerNext != TaskOwner::kNone)
        records_[rec.ownerNext].ownerPrev = rec.ownerPrev;
    rec.owner = nullptr;
    rec.ownerPrev = TaskOwner::kNone;
    rec.ownerNext = TaskOwner::kNone;
}

// An installed handler replaces the output to stderr, and whatever it throws passes on to the
// caller.
[[gnu::noinline]] void Scheduler::Report(const char* name, std::exception_ptr error) {
    if (onError_) {
        onError_(name, std::move(error));
        return;
    }
    const char* shown = name ? name : "(unnamed)";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "timed sequence %s failed: %s\n", shown, e.what());
    } catch (...) {
        std::fprintf(stderr, "timed sequence %s failed\n", shown);
    }
}

std::string Scheduler::DumpRunning() const {
    // End times by slot. NaN marks a slot with no queued time wait, such as one whose wait began
    // in the current pass and has no end time yet; its line then leaves out "until".
    std::vector<double> due(records_.size(), std::numeric_limits<double>::quiet_NaN());
    for (const TimeQueue* queue : {&scaledWaits_, &realWaits_}) {
        queue->ForEach([&](const TimeWait& w) {
            if (IsLive(w.slot, w.generation))
                due[w.slot] = w.due;
        });
    }
    std::vector<std::uint32_t> slots;
    for (std::uint32_t slot = 0; slot < records_.size(); ++slot) {
        const State state = records_[slot].state;
        if (state == State::Suspended || state == State::Running)
            slots.push_back(slot);
    }
    // Slots are reused, so their numbers say nothing about age; the serial gives the order of
    // starting.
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
                // A wait of 0.5 seconds ending at 10.5 reads "WaitSeconds(0.5) until time 10.500".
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
        // The wait was begun by a frame other than the root, while the name shown is the root's.
        if (rec.leaf != rec.root)
            out += ", in a child sequence";
        out += '\n';
    }
    return out;
}

}  // namespace engine
