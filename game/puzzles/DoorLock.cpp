#include "game/puzzles/DoorLock.h"

namespace game {

void DoorLock::Unlock() {
    if (carAudioSource && doorUnlockingAudio)
        carAudioSource->PlayOneShot(doorUnlockingAudio);
    // The car clears the callback from inside it; calling a copy keeps the running one alive.
    if (std::function<void()> unlocked = Unlocked)
        unlocked();
}

}  // namespace game
