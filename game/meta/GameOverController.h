#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/ControlLock.h"

namespace game {

class GameOverView;

// The game-over screen after a lost mission; its retry plays the same mission again in a fresh
// game scene.
class GameOverController : public engine::Component {
public:
    static constexpr int kGameSceneIndex = 1;

    engine::Handle<GameOverView> view;  // authored

    // Start: the view's button exists.
    void Start() override;
    // By the game manager after a loss.
    void Init();
    // Ends every subscription of this load and loads the game scene anew.
    void Retry();

private:
    // The retry loads the scene once; the new scene has its own button.
    engine::ControlLock retryLock_;
};

}  // namespace game
