/*
 * Reads the light's direction from its transform on each call, and joins or leaves the render
 * world as it is enabled or disabled.
 */
#include "engine/render/Light.h"

#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

Vector3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    engine().render.Register(*this);
}

void Light::OnDisable() {
    engine().render.Unregister(*this);
}

}  // namespace engine
