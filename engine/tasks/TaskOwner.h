#pragma once

#include <cstdint>

namespace engine {

class Scheduler;

// Whatever starts sequences on behalf of an object (a component derives from it): the
// scheduler links the sequences each owner started so they can all be stopped at once, and
// the owner's destructor stops those still running. That destructor runs after a derived
// class's members are gone, so sequences whose scope guards touch them are stopped earlier
// (the scene stops a component's sequences when its object is deactivated or destroyed).
class TaskOwner {
public:
    TaskOwner() = default;
    TaskOwner(const TaskOwner&) = delete;
    TaskOwner& operator=(const TaskOwner&) = delete;
    ~TaskOwner();

    bool HasRunningTasks() const { return first_ != kNone; }

private:
    friend class Scheduler;
    static constexpr std::uint32_t kNone = 0xffffffffu;

    // Every sequence of one owner runs on one scheduler; set while the owner has any.
    Scheduler* scheduler_ = nullptr;
    std::uint32_t first_ = kNone;  // slot of the most recently started one
};

}  // namespace engine
