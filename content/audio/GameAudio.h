#pragma once

namespace engine {
class GameObject;
}

namespace game {
class AudioManager;
class MusicManager;
}  // namespace game

namespace content {

struct GameClips;

// Authors the game scene's audio: the audio manager on the engine's mixer, and the music
// manager's two sources (children of its object) and clip lists. Throws std::logic_error when
// a list is shorter than the game needs.
void SetUpGameAudio(game::AudioManager& audio, game::MusicManager& music, const GameClips& clips);

}  // namespace content
