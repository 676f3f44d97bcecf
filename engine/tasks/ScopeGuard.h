#pragma once

#include <utility>

namespace engine {

// Runs `cleanup` when it goes out of scope: in a timed sequence, however the sequence ends (run
// out, returned early, stopped, or destroyed with its scheduler). The cleanup must not throw.
// A stopped sequence's frame is destroyed after its owner's members may be gone only when the
// owner itself goes (see TaskOwner), so a cleanup that touches a component should reach it
// through a handle and check it.
template <class Cleanup>
class [[nodiscard]] ScopeGuard {
public:
    explicit ScopeGuard(Cleanup cleanup) : cleanup_(std::move(cleanup)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() {
        if (armed_)
            cleanup_();
    }

    // The cleanup will not run.
    void Dismiss() { armed_ = false; }

private:
    Cleanup cleanup_;
    bool armed_ = true;
};

}  // namespace engine
