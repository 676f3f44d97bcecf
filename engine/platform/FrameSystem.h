#pragma once

namespace engine {

// A piece of the engine that takes part in the frame: physics at fixed steps, animators after
// Update, the renderer at the end. Each overrides the stages it needs.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void FixedStep() {}
    virtual void AfterUpdate() {}
    virtual void Render() {}
};

}  // namespace engine
