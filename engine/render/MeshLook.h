#pragma once

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine {

// How a mesh part is drawn, as far as the choice of the renderer's programs goes: the point
// lights reaching it, whether it shines, whether its lamps are summed per corner (small parts,
// see SceneBatcher::kVertexLitSize), its faces and blending, and the scene's fog. A game
// names the looks its scenes draw (RenderWorld::expectedLooks) so that a renderer whose driver
// compiles on first use can make them ahead, behind a loading screen.
struct MeshLook {
    int pointLights = 0;  // 0 to 4
    bool specular = false;
    bool vertexLit = false;
    bool doubleSided = false;
    RenderMode mode = RenderMode::Opaque;
    // The scene's fog, as its RenderSettings have it.
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
};

}  // namespace engine
