#pragma once

#include <vector>

#include "engine/platform/FrameSystem.h"

namespace engine {

class Rope;
class RopeMeshRenderer;
class Time;

// Steps every active rope once per frame after the animators, then lets the tube renderers
// rebuild their meshes from the new particle positions. The step is the frame's scaled time,
// cut into sub-steps of at most `maxStep` so a long frame cannot blow a rope apart.
class RopeSystem : public FrameSystem {
public:
    explicit RopeSystem(const Time& time) : time_(time) {}
    RopeSystem(const RopeSystem&) = delete;
    RopeSystem& operator=(const RopeSystem&) = delete;

    float maxStep = 1.0f / 60;
    int maxSubSteps = 4;

    void AfterUpdate() override;
    // The same work with an explicit delta (benchmarks and tests).
    void Step(float dt);

    int ropeCount() const { return static_cast<int>(ropes_.size()); }

private:
    friend class Rope;
    friend class RopeMeshRenderer;

    void Add(Rope& rope);
    void Remove(Rope& rope);
    void Add(RopeMeshRenderer& renderer);
    void Remove(RopeMeshRenderer& renderer);

    const Time& time_;
    std::vector<Rope*> ropes_;
    std::vector<RopeMeshRenderer*> renderers_;
};

}  // namespace engine
