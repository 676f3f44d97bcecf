/*
 * Draws one of the authored colours and gives it to the material of each renderer still present;
 * an empty palette leaves the paint alone.
 */
#include "game/heist/CarColorRandomizer.h"

#include "engine/platform/Engine.h"

namespace game {

void CarColorRandomizer::Start() {
    if (carColors.empty())
        return;
    const int pick = engine().random.Range(0, static_cast<int>(carColors.size()));
    const engine::Color color = carColors[static_cast<std::size_t>(pick)];
    for (const auto& renderer : carPartRenderers) {
        if (renderer)
            renderer->material().color = color;
    }
}

}  // namespace game
