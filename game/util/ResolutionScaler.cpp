/*
 * Sets the element's local scale from the first entry whose ratio matches the forced or current
 * aspect class. Without a matching entry the scale stays as authored.
 */
#include "game/util/ResolutionScaler.h"

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ResolutionScaler::Scale() {
    engine::RectTransform* element = engine::RectTransform::Of(gameObject());
    if (!element) {
        engine().log.Warning("ResolutionScaler on " + gameObject().name() +
                             " has no rect transform to scale");
    }
    const AspectRatio ratio =
        forceRatio ? forcedRatio : ResolutionManager::CurrentAspectRatio(engine());
    for (const ScaleByAspectRatio& entry : scalesByRatio) {
        if (entry.ratio != ratio)
            continue;
        if (element)
            element->transform().SetLocalScale(isPortrait ? entry.portraitScale : entry.scale);
        // Stops at the first match, so a later entry for the same ratio has no effect.
        return;
    }
}

}  // namespace game
