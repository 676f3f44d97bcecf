#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen this frame. Positions are screen pixels, origin at the
// bottom-left, y up.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};  // since last frame; zero on Began
    TouchPhase phase = TouchPhase::Canceled;
};

// One input event as the backend reported it, waiting for the frame that takes it: a pointer
// event, or a press of the back key (Escape, a phone's back button; its position is unused).
struct InputEvent {
    enum class Kind : std::uint8_t { Down, Move, Up, Cancel, Back };
    Kind kind = Kind::Move;
    Vector2 position{0.0f};
};

// The pointer state of the current frame. The platform queues what happened between frames
// (the backend side); BeginFrame turns the queue into this frame's state, which game code reads
// for the rest of the frame. The primary touch and mouse button 0 are the same input.
//
// Every press and every release is seen by at least one frame: a press and release that arrive
// between the same two frames show as Began this frame and Ended the next, and events after a
// Began or an Ended wait in the queue for the following frame. The back key is seen the same
// way: one press a frame, a second one waits for the next.
//
// While the game's pointer is held (a pause panel up), the game sees no touch and no button: a
// touch under way ends for it as Canceled, and one that began during the hold stays hidden to
// its end. The screen's controls go on reading the pointer (uiTouchCount, uiTouch).
class Input {
public:
    // Backend side, called between frames.
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    // The system took the pointer away (focus lost, gesture stolen): the touch ends as Canceled.
    void PointerCancel();
    // The back key (Escape on a keyboard, the back button of a phone or a remote).
    void BackKey();
    void SetScreenSize(int width, int height);
    // Game side: hides the pointer from the game, from the next frame on (see above).
    void HoldGamePointer(bool held) { gameHeld_ = held; }
    bool gamePointerHeld() const { return gameHeld_; }

    void BeginFrame();

    // Reader side: constant during a frame.
    int touchCount() const { return game_.hasTouch ? 1 : 0; }
    // index < touchCount(); anything else gives a default touch with phase Canceled.
    Touch GetTouch(int index) const;
    bool GetMouseButtonDown(int button) const { return button == 0 && game_.buttonDown; }
    bool GetMouseButton(int button) const { return button == 0 && game_.buttonHeld; }
    bool GetMouseButtonUp(int button) const { return button == 0 && game_.buttonUp; }
    // The back key was pressed for this frame.
    bool backKeyDown() const { return backDown_; }
    // The pointer as the screen's controls see it, held or not.
    int uiTouchCount() const { return raw_.hasTouch ? 1 : 0; }
    Touch uiTouch() const { return raw_.hasTouch ? touch_ : Touch{0, mousePosition_}; }
    Vector2 mousePosition() const { return mousePosition_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Events waiting for a later frame.
    int pendingEvents() const { return static_cast<int>(queue_.size()); }
    // The same, in arrival order: what a recording of play keeps of each frame.
    const std::vector<InputEvent>& pending() const { return queue_; }
    // Backend side: queues an event as recorded (a replay feeds them back this way).
    void Feed(const InputEvent& event) { queue_.push_back(event); }
    // Drops what is waiting (a replay over a window ignores the window's own pointer).
    void DiscardPending() { queue_.clear(); }

private:
    using EventKind = InputEvent::Kind;
    using Event = InputEvent;

    // What a frame shows of the pointer.
    struct View {
        bool hasTouch = false;
        bool buttonDown = false;
        bool buttonHeld = false;
        bool buttonUp = false;
    };
    // The game's view of this frame from the pointer's, under the hold.
    void ViewForGame();

    std::vector<Event> queue_;
    Touch touch_;
    Touch gameTouch_;
    Vector2 mousePosition_{0.0f};
    bool pressed_ = false;
    View raw_;
    View game_;
    bool backDown_ = false;
    bool gameHeld_ = false;
    // The touch under way is not the game's (it began or went on during a hold).
    bool hiddenTouch_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace engine
