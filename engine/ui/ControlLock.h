#pragma once

#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Holds a set of controls inert (no presses, the disabled tint) from Hold until Release or the
// lock's end, whatever their own interactable flags are set to meanwhile: a screen keeps its
// buttons dead while the sequence a tap started runs, and its own refreshes cannot wake them.
// Locks nest: a control is live again once every lock holding it let go. Controls destroyed
// meanwhile are skipped.
class ControlLock {
public:
    ControlLock() = default;
    explicit ControlLock(std::vector<Handle<Selectable>> controls);
    ~ControlLock();
    ControlLock(const ControlLock&) = delete;
    ControlLock& operator=(const ControlLock&) = delete;
    ControlLock(ControlLock&& other) noexcept;
    ControlLock& operator=(ControlLock&& other) noexcept;

    // The controls to hold; a held lock lets the old ones go and holds the new ones.
    void SetControls(std::vector<Handle<Selectable>> controls);
    void Add(Handle<Selectable> control);

    // Each is idempotent.
    void Hold();
    void Release();
    bool held() const { return held_; }

private:
    static void Lock(Selectable& control, int by);

    std::vector<Handle<Selectable>> controls_;
    bool held_ = false;
};

}  // namespace engine
