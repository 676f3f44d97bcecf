#pragma once

namespace engine {
class GameObject;
class Scene;
struct RenderSettings;
}  // namespace engine

namespace content {

// The night look of the streets and the garage: deep blue sky, fog of the same blue, cool
// ambient light.
void ApplyNightLighting(engine::RenderSettings& settings);
// The moon: the game's one directional light, a cool blue-white from high up.
engine::GameObject& AddMoonlight(engine::Scene& scene);

}  // namespace content
