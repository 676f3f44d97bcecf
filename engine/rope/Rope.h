#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class RopeSystem;
class Transform;

// A hanging cable: a chain of verlet particles joined by distance constraints, its first
// particle pinned to `startAnchor` (this object when unset) and, when `endAnchor` is set, its
// last particle pinned there too. The rope system steps every active rope once per frame after
// the animators, so an end dragged by a finger in Update is followed in the same frame.
class Rope : public Component {
public:
    // Authored.
    Handle<Transform> startAnchor;
    Handle<Transform> endAnchor;
    int segmentCount = 12;
    // Rest length of the whole rope; 0 takes the anchors' distance when the rope is laid out.
    float length = 0;
    Vector3 gravity{0, -9.81f, 0};
    // Velocity kept per step; lower settles faster.
    float damping = 0.96f;
    int iterations = 8;
    float stiffness = 1;

    int particleCount() const { return static_cast<int>(positions_.size()); }
    const Vector3& particle(int index) const { return positions_[static_cast<std::size_t>(index)]; }
    const std::vector<Vector3>& particles() const { return positions_; }
    float segmentLength() const { return segmentLength_; }

    // Straight from the start anchor to the end anchor (or hanging down when there is none),
    // at rest. Called when the rope wakes; call again after moving it by hand.
    void Layout();
    // One verlet step of `dt` seconds followed by the constraint passes.
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RopeSystem;

    Vector3 StartPoint() const;
    bool EndPoint(Vector3& out) const;

    std::vector<Vector3> positions_;
    std::vector<Vector3> previous_;
    float segmentLength_ = 0;
    RopeSystem* system_ = nullptr;
};

}  // namespace engine
