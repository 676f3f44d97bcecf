#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
}

namespace game {

// The full-screen fade: FadeIn and FadeOut play the animator states of the same names.
class FadeController : public engine::Component {
public:
    engine::Handle<engine::Animator> anim;  // authored, states "FadeIn" and "FadeOut"

    // Start: the bus of this load exists.
    void Start() override;
    void OnFadeIn();
    void OnFadeOut();
};

}  // namespace game
