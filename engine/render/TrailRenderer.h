#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"

namespace engine {

struct TrailPoint {
    Vector3 position{0, 0, 0};
    float time = 0;  // scaled time when it was recorded
};

// A ribbon left behind by a moving object (skid marks). The render world records the object's
// position once per frame after everything has moved: a new point when it is at least
// minVertexDistance from the last one. Points older than `time` seconds are dropped. The points
// live in a ring of maxPoints made when the component wakes; when it is full the oldest goes.
// The ribbon runs from the newest point (start width and colour) to the oldest (end).
class TrailRenderer : public Component {
public:
    float time = 5;
    float startWidth = 1;
    float endWidth = 0;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    float minVertexDistance = 0.1f;
    int maxPoints = 256;
    // While false no points are added; the old ones still age out.
    bool emitting = true;

    void Clear();
    int positionCount() const { return count_; }
    // Oldest first.
    const TrailPoint& GetPoint(int index) const;
    Vector3 GetPosition(int index) const { return GetPoint(index).position; }
    // 0 at the newest point to 1 at the oldest.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    // Drops points older than `time`, then records the current position when due.
    void Record(float now);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureRing();

    std::vector<TrailPoint> ring_;
    int head_ = 0;  // index of the oldest point
    int count_ = 0;
};

}  // namespace engine
