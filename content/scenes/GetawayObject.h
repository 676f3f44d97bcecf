#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class MusicManager;
class OutroManager;
}  // namespace game

namespace content {

struct GameClips;

// The getaway's scene object, hidden until a mission is won: the endless street the stolen car
// drives (ten blocks that leapfrog ahead of it), the car's start position, its sounds, and in
// the garage the place it rolls in from, where it stops, and the crew waiting there.
game::OutroManager& BuildGetaway(engine::Scene& scene, engine::GameObject& garage,
                                 game::MusicManager& music, const GameClips& clips);

}  // namespace content
