/*
 * Adds the shadow patch to the render world on enable and removes it on disable.
 */
#include "engine/render/ContactShadow.h"

#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void ContactShadow::OnEnable() {
    engine().render.Register(*this);
}

void ContactShadow::OnDisable() {
    engine().render.Unregister(*this);
}

}  // namespace engine
