#pragma once

#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

// The lock hidden inside the driver's door; its collider is what the slim jim has to touch.
class DoorLock : public engine::Component {
public:
    // Set by the car when its door is opened with the slim jim; cleared by the car once fired.
    std::function<void()> Unlocked;

    // Authored.
    engine::Handle<engine::AudioSource> carAudioSource;
    engine::AudioClipPtr doorUnlockingAudio;

    // The click as a one-shot over the car's other sounds, then Unlocked if set.
    void Unlock();
};

}  // namespace game
