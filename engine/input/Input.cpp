#include "engine/input/Input.h"

#include <cstddef>

namespace engine {

void Input::PointerDown(Vector2 position) {
    queue_.push_back({EventKind::Down, position});
}

void Input::PointerMove(Vector2 position) {
    queue_.push_back({EventKind::Move, position});
}

void Input::PointerUp(Vector2 position) {
    queue_.push_back({EventKind::Up, position});
}

void Input::PointerCancel() {
    queue_.push_back({EventKind::Cancel, mousePosition_});
}

void Input::BackKey() {
    queue_.push_back({EventKind::Back, Vector2(0.0f)});
}

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void Input::BeginFrame() {
    const Vector2 start = touch_.position;
    bool began = false;
    bool ended = false;
    bool canceled = false;
    backDown_ = false;
    // Moves coalesce into the frame's position; a press or a release closes the frame so the
    // next frame sees the events after it, and so does a second back key.
    std::size_t next = 0;
    while (next < queue_.size() && !began && !ended) {
        const Event event = queue_[next];
        if (event.kind == EventKind::Back && backDown_)
            break;
        ++next;
        switch (event.kind) {
            case EventKind::Back:
                backDown_ = true;
                break;
            case EventKind::Down:
                mousePosition_ = event.position;
                touch_.position = event.position;
                // A second press without a release (a lost up event) is just a move.
                if (!pressed_) {
                    pressed_ = true;
                    began = true;
                }
                break;
            case EventKind::Move:
                mousePosition_ = event.position;
                if (pressed_) {
                    touch_.position = event.position;
                }
                break;
            case EventKind::Up:
            case EventKind::Cancel:
                if (pressed_) {
                    pressed_ = false;
                    ended = true;
                    canceled = event.kind == EventKind::Cancel;
                    if (!canceled) {
                        mousePosition_ = event.position;
                        touch_.position = event.position;
                    }
                }
                break;
        }
    }
    // Events after a press or a release wait for the next frame; erasing the taken ones keeps
    // the vector's storage, so a steady stream of moves allocates nothing.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(next));

    raw_.buttonDown = began;
    raw_.buttonUp = ended;
    raw_.buttonHeld = pressed_;
    raw_.hasTouch = pressed_ || ended;
    if (began) {
        touch_.deltaPosition = Vector2(0.0f);
        touch_.phase = TouchPhase::Began;
    } else if (ended) {
        touch_.deltaPosition = touch_.position - start;
        touch_.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    } else if (pressed_) {
        touch_.deltaPosition = touch_.position - start;
        touch_.phase =
            touch_.deltaPosition == Vector2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    ViewForGame();
}

void Input::ViewForGame() {
    if (raw_.buttonDown)
        hiddenTouch_ = gameHeld_;
    else if (gameHeld_ && raw_.hasTouch)
        hiddenTouch_ = true;  // the hold came while a touch was under way
    if (!hiddenTouch_) {
        game_ = raw_;
        gameTouch_ = touch_;
        return;
    }
    // The game loses a touch it was following: it ends for it here, as Canceled.
    const bool wasFollowing = game_.buttonHeld;
    game_ = View{};
    if (wasFollowing) {
        game_.hasTouch = true;
        game_.buttonUp = true;
        gameTouch_ = touch_;
        gameTouch_.phase = TouchPhase::Canceled;
    }
    if (!pressed_)
        hiddenTouch_ = false;
}

Touch Input::GetTouch(int index) const {
    if (index != 0 || !game_.hasTouch) {
        Touch none;
        none.position = mousePosition_;
        return none;
    }
    return gameTouch_;
}

}  // namespace engine
