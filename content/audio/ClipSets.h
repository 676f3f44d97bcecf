#pragma once

namespace content {

struct GameClips;

// The parts of GameClips, each composed in its own file.
void BuildInterfaceClips(GameClips& clips);
void BuildHeistClips(GameClips& clips);
void BuildPuzzleClips(GameClips& clips);
void BuildVehicleClips(GameClips& clips);

}  // namespace content
