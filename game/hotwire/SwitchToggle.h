#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "game/core/GameEvents.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
struct Template;
}  // namespace engine

namespace game {

// A toggle switch in the seat box: one tap flips it (the step FlipSwitch); it refuses taps
// until a wrong answer flips it back, at once and silently.
class SwitchToggle : public engine::Component {
public:
    // Authored.
    bool defaultState = false;                  // the animator's "State" at start and on reset
    engine::Handle<engine::Animator> animator;  // boolean parameter "State"
    const engine::Template* touchVFX = nullptr;
    engine::Handle<engine::AudioSource> touchSFX;
    // 0: the flip click; 1: the zap played with the effect 0.3 seconds later.
    std::vector<engine::AudioClipPtr> clips;

    // True once flipped.
    bool on = false;
    // The collider on the switch's own object, which the taps hit; looked up when it wakes.
    engine::Handle<engine::Collider> touchCollider;

    static constexpr float kEffectDelay = 0.3f;

    // Siblings may not exist yet: only the own collider is fetched.
    void Awake() override;
    // Every sibling exists: shows the default state and listens to taps and resets.
    void Start() override;

    void OnInteractablePressed(const GameEvents::InteractablePressed& msg);
    void OnReset();

private:
    void Flip();
    engine::Task PlayEffectLater();
    void PlayClip(std::size_t index);
};

}  // namespace game
