#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "game/core/GameEvents.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
struct Template;
}  // namespace engine

namespace game {

// A push button in the seat box: one tap presses it (the step PressButton); it stays down,
// refusing taps, until a wrong answer pops it back up.
class HackButton : public engine::Component {
public:
    // Authored.
    engine::Handle<engine::Animator> animator;  // triggers "Pressed" and "Unpressed"
    const engine::Template* touchVFX = nullptr;
    engine::Handle<engine::AudioSource> touchSFX;

    // True while the button can be pressed.
    bool hasReset = true;
    // The collider on the button's own object, which the taps hit; looked up when it wakes.
    engine::Handle<engine::Collider> touchCollider;
    engine::TaskHandle resetRoutine;

    // Siblings may not exist yet: only the own collider is fetched.
    void Awake() override;
    // Every sibling exists: listens to taps and resets until the button is destroyed.
    void Start() override;

    void OnInteractablePressed(const GameEvents::InteractablePressed& msg);
    void OnReset();

private:
    void Press();
    engine::Task ResetButton();
};

}  // namespace game
