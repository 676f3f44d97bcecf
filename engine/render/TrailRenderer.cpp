/*
 * Records a moving object's path in a ring buffer described by head_ (the oldest point) and
 * count_. Record does the work of a frame in a fixed order: match the ring to maxPoints, drop aged
 * points, then append the current position if it is due. Readers go through GetPoint, which turns
 * an age order into a ring slot.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

void TrailRenderer::Awake() {
    EnsureRing();
}

void TrailRenderer::EnsureRing() {
    const auto size = static_cast<std::size_t>(std::max(maxPoints, 1));
    // Changing maxPoints at run time takes effect here, at the cost of every point recorded so
    // far.
    if (ring_.size() != size) {
        ring_.assign(size, TrailPoint{});
        Clear();
    }
}

void TrailRenderer::OnEnable() {
    // A re-enabled trail starts afresh rather than bridging the gap it was off for.
    Clear();
    engine().render.Register(*this);
}

void TrailRenderer::OnDisable() {
    engine().render.Unregister(*this);
}

void TrailRenderer::Clear() {
    head_ = 0;
    count_ = 0;
}

const TrailPoint& TrailRenderer::GetPoint(int index) const {
    if (index < 0 || index >= count_)
        throw std::out_of_range("trail point " + std::to_string(index) + " of " +
                                std::to_string(count_));
    // With a ring of 4 and head_ at 3, index 0 reads slot 3 and index 1 wraps to slot 0.
    return ring_[static_cast<std::size_t>((head_ + index) % static_cast<int>(ring_.size()))];
}

float TrailRenderer::WidthAt(float t) const {
    return math::Lerp(startWidth, endWidth, t);
}

Color TrailRenderer::ColorAt(float t) const {
    return math::Lerp(startColor, endColor, t);
}

void TrailRenderer::Record(float now) {
    EnsureRing();
    const int size = static_cast<int>(ring_.size());
    while (count_ > 0 && now - ring_[static_cast<std::size_t>(head_)].time > time) {
        head_ = (head_ + 1) % size;
        --count_;
    }
    if (!emitting)
        return;
    const Vector3 here = transform().position();
    if (count_ > 0 && math::Distance(GetPoint(count_ - 1).position, here) < minVertexDistance)
        return;
    // A full ring gives up its oldest point first, so the write below lands in the slot just
    // freed.
    if (count_ == size) {
        head_ = (head_ + 1) % size;
        --count_;
    }
    ring_[static_cast<std::size_t>((head_ + count_) % size)] = {here, now};
    ++count_;
}

}  // namespace engine
