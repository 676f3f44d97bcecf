#pragma once

#include <cstdint>

#include "engine/base/Types.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Transform;

// A local-to-world transform without the projective row: what a collider's pose is compared by.
struct Affine {
    glm::mat3 linear{1.0f};
    Vector3 translation{0, 0, 0};

    friend bool operator==(const Affine&, const Affine&) = default;

    // Composed from the transform's own local values up its parent chain. `chain` receives a
    // key of the chain of objects walked, so a re-parenting shows even when the pose stays.
    static Affine Of(const Transform& transform, std::uintptr_t& chain);
};

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule };

// A collider's shape in its object's local space, as the collider classes describe it.
struct ShapeParams {
    ShapeType type = ShapeType::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2;       // capsule, caps included
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z

    friend bool operator==(const ShapeParams&, const ShapeParams&) = default;
};

// A collider's shape in world space. Every shape is a core (a box, a point or a segment) grown
// by `radius`, which lets the narrow phase treat spheres and capsules alike.
struct WorldShape {
    ShapeType type = ShapeType::Box;
    Vector3 center{0, 0, 0};
    // Box: its unit axes as columns. Capsule: column 0 is the unit segment direction.
    glm::mat3 axes{1.0f};
    Vector3 halfExtents{0, 0, 0};  // box
    float radius = 0;              // sphere, capsule
    float halfLength = 0;          // capsule: half the segment between the cap centres

    // Boxes scale per axis; spheres by the largest axis; capsules along their axis for the
    // height and by the larger of the other two for the radius.
    static WorldShape Make(const ShapeParams& params, const Affine& pose);
    static WorldShape Sphere(Vector3 center, float radius);

    bool isBox() const { return type == ShapeType::Box; }
    // The core segment's ends (equal for a sphere).
    Vector3 segmentA() const { return center - axes[0] * halfLength; }
    Vector3 segmentB() const { return center + axes[0] * halfLength; }
    Bounds Aabb() const;
};

}  // namespace engine
