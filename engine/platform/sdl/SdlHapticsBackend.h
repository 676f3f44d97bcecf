#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include "engine/haptics/HapticsBackend.h"
#include "engine/haptics/RumblePattern.h"

namespace engine {

// Haptics as game-controller rumble: each kind plays its RumblePattern on the first controller
// that can rumble; with none attached, requests are dropped. The SDL game-controller subsystem
// must be initialised while it exists.
class SdlHapticsBackend : public HapticsBackend {
public:
    SdlHapticsBackend();
    SdlHapticsBackend(const SdlHapticsBackend&) = delete;
    SdlHapticsBackend& operator=(const SdlHapticsBackend&) = delete;
    ~SdlHapticsBackend() override;

    void Play(HapticKind kind, std::int64_t frame) override;
    // Picks up controllers plugged in and lets go of the one unplugged.
    void HandleEvent(const SDL_Event& event);
    // Starts the pattern's next pulse when it is due; once a frame.
    void Update();

    bool hasController() const { return controller_ != nullptr; }

private:
    void OpenFirst();
    void Close();

    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID instance_ = -1;
    RumblePattern pattern_;
};

}  // namespace engine
