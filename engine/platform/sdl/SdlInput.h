#pragma once

#include <SDL2/SDL_events.h>

#include "engine/base/Types.h"
#include "engine/platform/PlayArea.h"

namespace engine {

class Input;

// Turns SDL's mouse and touch events into the engine's one pointer: mouse button 0 and the
// first finger down are the same primary touch, in drawable pixels of the play area with the
// origin at its bottom-left; a press outside the play area is not the game's. Whichever of the two
// presses first owns the touch until it lifts; the other is ignored meanwhile. SDL's mouse events
// made up from touches (and touches made up from the mouse) are dropped, so one finger is one
// touch.
class SdlInput {
public:
    // The window in SDL's window coordinates (mouse events) and its drawable size in pixels
    // (what the engine measures in); they differ on high-density displays. `area` is the play
    // area in drawable pixels; an empty one is the whole window.
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight,
                  PlayArea area = {});

    // Feeds `event` into `input` if it is a pointer event; false for any other event.
    bool Translate(const SDL_Event& event, Input& input);
    // The system took the pointer away (focus lost): a touch in progress ends as Canceled.
    void Cancel(Input& input);

    bool pressed() const { return owner_ != Owner::None; }
    // Play-area pixels, bottom-left origin, of a point in window coordinates (y down).
    Vector2 FromWindow(float x, float y) const;
    // The same for a touch position normalised to 0..1 over the window (y down).
    Vector2 FromNormalised(float x, float y) const;

private:
    enum class Owner { None, Mouse, Finger };

    Owner owner_ = Owner::None;
    SDL_TouchID touchId_ = 0;
    SDL_FingerID fingerId_ = 0;
    int windowWidth_ = 1;
    int windowHeight_ = 1;
    int pixelWidth_ = 1;
    int pixelHeight_ = 1;
    PlayArea area_{0, 0, 1, 1};

    bool InPlayArea(Vector2 at) const;
};

}  // namespace engine
