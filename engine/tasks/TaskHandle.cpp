/*
 * Asks the scheduler whether the handle is live; one without a scheduler reports false.
 */
#include "engine/tasks/TaskHandle.h"

#include "engine/tasks/Scheduler.h"

namespace engine {

bool TaskHandle::IsRunning() const {
    return scheduler_ && scheduler_->IsRunning(*this);
}

}  // namespace engine
