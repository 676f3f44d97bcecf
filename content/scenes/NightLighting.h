#pragma once

#include <vector>

#include "engine/render/MeshLook.h"

namespace engine {
class GameObject;
class Scene;
struct RenderSettings;
}  // namespace engine

namespace content {

// The night look of the streets and the garage: deep blue sky, fog of the same blue, cool
// ambient light.
void ApplyNightLighting(engine::RenderSettings& settings);
// How the parts of the streets and the garage are drawn under it, for the renderer to make
// ahead: the ground and the long walls lit per pixel by no lamp, by one or two, or by up to
// four (shining or matt where none reaches), the small parts lit per corner, and the lamps'
// additive glows.
std::vector<engine::MeshLook> NightLooks();
// The moon: the game's one directional light, a cool blue-white from high up.
engine::GameObject& AddMoonlight(engine::Scene& scene);

}  // namespace content
