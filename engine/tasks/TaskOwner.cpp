/*
 * Stops an owner's remaining sequences; with none, scheduler_ may be null and is not touched.
 */
#include "engine/tasks/TaskOwner.h"

#include "engine/tasks/Scheduler.h"

namespace engine {

TaskOwner::~TaskOwner() {
    if (first_ != kNone)
        scheduler_->StopAll(this);
}

}  // namespace engine
