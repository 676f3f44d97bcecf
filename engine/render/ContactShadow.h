#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Component.h"

namespace engine {

// A soft dark patch on the ground under an object (a car): the cheap stand-in for a cast
// shadow. It lies flat, turned with the object's heading only, so a car that pitches or rolls
// keeps its shadow on the road. Registered with the render world while active and enabled.
class ContactShadow : public Component {
public:
    // Width along the object's right and length along its forward, in world units.
    Vector2 size{2.0f, 4.5f};
    // Darkness at the centre, 0..1.
    float opacity = 0.55f;
    // Share of the half size over which the edge fades out (0 hard, 1 fades from the centre).
    float softness = 0.6f;
    // From the object's origin to the patch's centre: x and z turn with the heading, y is a lift
    // above the ground that keeps the patch off the road surface.
    Vector3 offset{0.0f, 0.02f, 0.0f};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
