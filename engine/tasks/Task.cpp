/*
 * Passes a running sequence's waits and stop checks to its scheduler, whose pointer stays null
 * until the frame is bound.
 */
#include "engine/tasks/Task.h"

#include "engine/tasks/Scheduler.h"

namespace engine {

bool Task::promise_type::Suspend(coro::coroutine_handle<> self, const WaitRequest& wait) {
    return scheduler_->BeginWait(slot_, self, wait);
}

bool Task::promise_type::SuspendFor(coro::coroutine_handle<> self, WaitKind clock, float seconds) {
    return scheduler_->BeginTimedWait(slot_, self, clock, seconds);
}

// Children copy their parent's slot, so a stop of the root shows at any depth.
bool Task::promise_type::StopRequested() const {
    return scheduler_->records_[slot_].state == Scheduler::State::StopRequested;
}

}  // namespace engine
