/*
 * Turns contact between a dragged cable end and an end of another cable into sparks and a
 * CablesTouched message, which CablesPuzzle counts.
 */
#include "game/hotwire/CableTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/render/SpawnEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameEvents.h"
#include "game/hotwire/Cable.h"

namespace game {

void CableTrigger::OnTriggerEnter(engine::Collider& other) {
    // Only the held end reports, so the resting end it meets does not add a second touch.
    if (!Moving)
        return;
    const CableTrigger* otherEnd = other.gameObject().GetComponent<CableTrigger>();
    // Two ends of the same cable never count.
    if (!otherEnd || otherEnd->cable.get() == cable.get())
        return;
    // The spark is optional; the touch counts without it.
    if (cable && cable->SparkVfx())
        engine::SpawnEffect(scene(), *cable->SparkVfx(), transform().position(),
                            cable->transform().rotation());
    GameEvents::Publish(GameEvents::CablesTouched{});
    engine().log.Debug("Set cables touched");
}

}  // namespace game
