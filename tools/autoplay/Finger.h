#pragma once

#include <optional>

#include "engine/base/Types.h"

namespace engine {
class Button;
class Selectable;
class Engine;
class ScriptedTouches;
}  // namespace engine

namespace tools {

// The autoplay player's one finger: every action is planned for the next frame on the engine's
// scripted touches, so the game sees it exactly as a real touch. Also where things show on the
// screen, which is all the player needs to know to aim.
class Finger {
public:
    Finger(engine::Engine& engine, engine::ScriptedTouches& script);

    void Press(engine::Vector2 position);
    void MoveTo(engine::Vector2 position);
    // Moves at most `pixels` towards `target`; true once the finger is there.
    bool MoveToward(engine::Vector2 target, float pixels);
    void Release();
    // Releases if down.
    void Lift();
    // Presses at `target`, or once down slides there at `speed` screen heights per second.
    void PressOrSlide(engine::Vector2 target, float speed);
    // A speed in screen heights per second, as pixels in this frame.
    float Pixels(float speed) const;

    // Planned state: down from the frame after Press until the frame after Release.
    bool down() const { return down_; }
    engine::Vector2 position() const { return position_; }

    engine::Vector2 screenSize() const;
    // Where a world point shows through the main camera; empty without one or behind it.
    std::optional<engine::Vector2> ToScreen(engine::Vector3 world) const;
    // Where the finger goes so that the held tool lands on `world`: the game aims an eighth of
    // the screen above the finger, so that the tool shows above it.
    std::optional<engine::Vector2> ToolFingerFor(engine::Vector3 world) const;
    // The centre of a control when a tap there would reach it (shown, live and top-most).
    std::optional<engine::Vector2> TapPointOf(engine::Selectable& control) const;
    bool OnScreen(engine::Vector2 point) const;

    engine::Engine& engine() const { return engine_; }

private:
    int NextFrame() const;
    // Starts a fresh script once everything planned was fed, so it never grows.
    void Recycle();

    engine::Engine& engine_;
    engine::ScriptedTouches& script_;
    engine::Vector2 position_{0, 0};
    bool down_ = false;
};

}  // namespace tools
