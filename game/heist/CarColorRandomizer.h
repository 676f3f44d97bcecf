#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

// Paints a street decoration car in one of its model's colours, drawn once before its first
// frame.
class CarColorRandomizer : public engine::Component {
public:
    // Authored.
    std::vector<engine::Color> carColors;
    std::vector<engine::Handle<engine::MeshRenderer>> carPartRenderers;

    // Every sibling exists: the renderers are built.
    void Start() override;
};

}  // namespace game
