/*
 * Plays haptic patterns as rumble on one game controller at a time. Play starts a pattern and
 * Update polls it, sending each pulse that falls due to the controller. HandleEvent swaps the
 * controller as devices come and go, and both playing paths do nothing while controller_ is null.
 */
#include "engine/platform/sdl/SdlHapticsBackend.h"

#include <SDL2/SDL_timer.h>

namespace engine {

SdlHapticsBackend::SdlHapticsBackend() {
    OpenFirst();
}

SdlHapticsBackend::~SdlHapticsBackend() {
    Close();
}

void SdlHapticsBackend::Play(HapticKind kind, std::int64_t) {
    if (!controller_)
        return;
    pattern_.Start(kind, SDL_GetTicks());
    Update();  // the first pulse now, not a frame later
}

void SdlHapticsBackend::Update() {
    if (!controller_ || !pattern_.playing())
        return;
    if (const auto pulse = pattern_.Poll(SDL_GetTicks()))
        SDL_GameControllerRumble(controller_, pulse->low, pulse->high, pulse->milliseconds);
}

void SdlHapticsBackend::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && !controller_) {
        OpenFirst();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller_ &&
               event.cdevice.which == instance_) {
        // Close must come first: OpenFirst's loop runs only while controller_ is null.
        Close();
        OpenFirst();
    }
}

void SdlHapticsBackend::OpenFirst() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (!SDL_IsGameController(i))
            continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c)
            continue;
        if (SDL_GameControllerHasRumble(c)) {
            controller_ = c;
            // Removal events name a device by instance id, not by the index used to open it, so
            // the id is kept for HandleEvent.
            instance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        } else {
            SDL_GameControllerClose(c);
        }
    }
}

void SdlHapticsBackend::Close() {
    if (controller_)
        SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    instance_ = -1;
}

}  // namespace engine
