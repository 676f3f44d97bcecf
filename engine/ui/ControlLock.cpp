/*
 * Counts holds on the controls themselves: Hold adds one to each listed control's locks_ and
 * Release takes it back, with held_ recording whether this lock's share is out. Each change
 * refreshes the control's tint.
 */
#include "engine/ui/ControlLock.h"

#include <utility>

namespace engine {

ControlLock::ControlLock(std::vector<Handle<Selectable>> controls)
    : controls_(std::move(controls)) {}

ControlLock::~ControlLock() {
    Release();
}

// Clearing the source's flag leaves one owner of the counts, so its destructor gives nothing back.
ControlLock::ControlLock(ControlLock&& other) noexcept
    : controls_(std::move(other.controls_)), held_(std::exchange(other.held_, false)) {}

ControlLock& ControlLock::operator=(ControlLock&& other) noexcept {
    if (this != &other) {
        Release();
        controls_ = std::move(other.controls_);
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

void ControlLock::SetControls(std::vector<Handle<Selectable>> controls) {
    const bool wasHeld = held_;
    // Must run while controls_ still lists the old controls, or their counts would never come
    // down.
    Release();
    controls_ = std::move(controls);
    if (wasHeld)
        Hold();
}

void ControlLock::Add(Handle<Selectable> control) {
    // Counted at once, because Release will subtract one from this control too.
    if (held_ && control)
        Lock(*control, 1);
    controls_.push_back(std::move(control));
}

void ControlLock::Hold() {
    if (held_)
        return;
    held_ = true;
    for (const auto& control : controls_) {
        if (control)
            Lock(*control, 1);
    }
}

void ControlLock::Release() {
    if (!held_)
        return;
    held_ = false;
    for (const auto& control : controls_) {
        if (control)
            Lock(*control, -1);
    }
}

void ControlLock::Lock(Selectable& control, int by) {
    control.locks_ += by;
    control.UpdateTint();
}

}  // namespace engine
