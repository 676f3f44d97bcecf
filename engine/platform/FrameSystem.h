#pragma once

namespace engine {

// A piece of the engine that takes part in the frame: physics at fixed steps, the UI before
// Update, animators after it, the renderer at the end. Each overrides the stages it needs.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void FixedStep() {}
    // After the fixed steps, before Update: UI pointer events, say.
    virtual void BeforeUpdate() {}
    virtual void AfterUpdate() {}
    virtual void Render() {}
};

}  // namespace engine
