/*
 * Sweeps the held tool back and forth over the camera's side of the door's box collider until the
 * slim jim reports that it is pulling. The search position is a running row count and a 0 to 1
 * share along the row, while the face itself is worked out anew on each use, so the path follows
 * the door and the camera. Advance moves the position only while the finger is down; after a lift,
 * the next press resumes at the same place.
 */
#include "tools/autoplay/SlimJimPhase.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/heist/Door.h"
#include "game/heist/ToolsHolder.h"
#include "game/puzzles/SlimJim.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/PhaseKit.h"

namespace tools {

using engine::Vector3;

namespace {

struct SeamFace {
    Vector3 topFront, down, along;  // a corner and the two edges from it, in world space
    int rows = 1;
    float length = 1;
};

// The face of the seam's box nearer the camera, shrunk by the margin.
std::optional<SeamFace> FaceOf(const game::Door& door, const Vector3& cameraAt, float margin,
                               float rowSpacing) {
    // Without a box collider there is no face: PathPoint then falls back to the door's own
    // position, and Advance counts a row as one metre long.
    const auto* box = dynamic_cast<const engine::BoxCollider*>(door.col.get());
    if (!box)
        return std::nullopt;
    const engine::Transform& t = box->transform();
    const Vector3 half = box->size * 0.5f;
    const Vector3 c = box->center;
    const Vector3 outer = t.TransformPoint(c + Vector3(-half.x, 0, 0));
    const Vector3 inner = t.TransformPoint(c + Vector3(half.x, 0, 0));
    const float x =
        glm::distance(outer, cameraAt) <= glm::distance(inner, cameraAt) ? -half.x : half.x;
    const Vector3 scale = t.lossyScale();
    // The margin is in metres but the box is in local units, hence the division: 0.03 at a scale
    // of 2 becomes 0.015. Capping it at half the size makes the edges of a small box meet in the
    // middle instead of crossing.
    const float my = std::min(margin / std::max(scale.y, 1e-4f), half.y);
    const float mz = std::min(margin / std::max(scale.z, 1e-4f), half.z);
    SeamFace face;
    face.topFront = t.TransformPoint(c + Vector3(x, half.y - my, -half.z + mz));
    const Vector3 bottom = t.TransformPoint(c + Vector3(x, -half.y + my, -half.z + mz));
    const Vector3 back = t.TransformPoint(c + Vector3(x, half.y - my, half.z - mz));
    face.down = bottom - face.topFront;
    face.along = back - face.topFront;
    // A face 0.25 m high at a spacing of 0.06 has 4 whole gaps, so 5 rows.
    face.rows = 1 + static_cast<int>(std::floor(glm::length(face.down) / rowSpacing));
    face.length = std::max(glm::length(face.along), 1e-3f);
    return face;
}

}  // namespace

SlimJimPhase::SlimJimPhase(engine::Handle<game::Door> door, engine::Handle<game::ToolsHolder> hand,
                           Pacer& pacer)
    : door_(std::move(door)),
      hand_(std::move(hand)),
      rowSpacing_(kRowSpacing * pacer.pace().rowSpread),
      sweepSpeed_(kSweepSpeed * pacer.pace().sweepShare) {}

Vector3 SlimJimPhase::PathPoint(const Vector3& cameraAt) const {
    const auto face = FaceOf(*door_, cameraAt, kMargin, rowSpacing_);
    if (!face)
        return door_->transform().position();
    // Every other pass runs between the rows of the one before.
    const int pass = row_ / face->rows;
    const int row = row_ % face->rows;
    const float offset = (pass % 2 == 1) ? 0.5f : 0.0f;
    // With 5 rows, row 1 lies at 0.25 of the height, and at 0.375 on an odd pass. The last row's
    // half step would give 1.125 and is held at the bottom edge. A single row runs at mid height,
    // which also avoids dividing by zero.
    const float down =
        face->rows > 1
            ? std::min((static_cast<float>(row) + offset) / static_cast<float>(face->rows - 1),
                       1.0f)
            : 0.5f;
    const float along = leftToRight_ ? along_ : 1 - along_;
    return face->topFront + face->down * down + face->along * along;
}

void SlimJimPhase::Advance(float metres) {
    const engine::Camera* camera = engine::Camera::main(door_->engine());
    const Vector3 cameraAt = camera ? camera->transform().position() : Vector3(0);
    const auto face = FaceOf(*door_, cameraAt, kMargin, rowSpacing_);
    along_ += metres / (face ? face->length : 1.0f);
    if (along_ < 1)
        return;
    // The end of a row: one row down, back the other way.
    along_ = 0;
    // PathPoint mirrors along_ when this flag is false, so resetting the share to 0 and flipping
    // the side together keep the tool at the edge it has just reached. Doing only one of them
    // would make it jump across the seam.
    leftToRight_ = !leftToRight_;
    ++row_;
}

void SlimJimPhase::Play(Finger& finger) {
    if (!door_ || done_)
        return;
    const auto* jim = HeldTool<game::SlimJim>(hand_);
    if (!jim)
        return;
    if (jim->isPulling()) {
        // Caught: the slim jim pulls the lock by itself.
        finger.Lift();
        done_ = true;
        return;
    }
    const engine::Camera* camera = engine::Camera::main(finger.engine());
    if (!camera)
        return;
    if (finger.down())
        Advance(sweepSpeed_ * finger.engine().time.deltaTime());
    const auto at = finger.ToolFingerFor(PathPoint(camera->transform().position()));
    if (!at)
        return;
    if (finger.down())
        finger.MoveTo(*at);
    else
        finger.Press(*at);
}

}  // namespace tools
