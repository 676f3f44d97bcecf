/*
 * Fixes the build indices of the scenes and declares the functions that register them.
 */
#pragma once

namespace engine {
class SceneRegistry;
}

namespace content {

struct GameContent;

// Build indices of the scenes.
inline constexpr int kStartupScene = 0;
inline constexpr int kGameScene = 1;
// Streets take consecutive indices from here: 2 and 3.
inline constexpr int kFirstStreetScene = 2;
inline constexpr int kStreetSceneCount = 2;

void RegisterStartupScene(engine::SceneRegistry& scenes);
void RegisterGameScene(engine::SceneRegistry& scenes, const GameContent& content);
void RegisterStreetScenes(engine::SceneRegistry& scenes);

}  // namespace content
