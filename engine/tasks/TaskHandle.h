#pragma once

#include <cstdint>

namespace engine {

class Scheduler;

// Weak reference to a started sequence. Copy it freely: it never keeps the sequence alive and
// dropping it does not stop it (Scheduler::Stop does). It goes stale once the sequence finishes
// or is stopped. It must not be used after its scheduler is gone.
class TaskHandle {
public:
    TaskHandle() = default;

    bool IsRunning() const;

    friend bool operator==(const TaskHandle&, const TaskHandle&) = default;

private:
    friend class Scheduler;
    TaskHandle(Scheduler* scheduler, std::uint32_t slot, std::uint32_t generation)
        : scheduler_(scheduler), slot_(slot), generation_(generation) {}

    Scheduler* scheduler_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
