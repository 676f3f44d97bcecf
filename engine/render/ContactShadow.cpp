/*
 * Adds the shadow to the render world when enabled and removes it when disabled.
 */
#include "engine/render/ContactShadow.h"

#include "engine/platform/Engine.h"

namespace engine {

void ContactShadow::OnEnable() {
    engine().render.Register(*this);
}

void ContactShadow::OnDisable() {
    engine().render.Unregister(*this);
}

}  // namespace engine
