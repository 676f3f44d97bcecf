#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "game/core/GameEvents.h"
#include "game/core/StepTypes.h"

namespace engine {
struct Template;
}  // namespace engine

namespace game {

struct PipePuzzleConfig;

// The power-pipe board holder in the seat box. When the player reaches the open box it lays out
// one board of the mission's pipe difficulty; power reaching the end pipe performs the step
// PowerPipe, answered by this object.
class PipePuzzle : public engine::Component {
public:
    // Authored.
    std::shared_ptr<const PipePuzzleConfig> config;
    const engine::Template* completeVFX = nullptr;

    engine::Handle<engine::GameObject> layout;  // the board laid out now
    Difficulty difficulty = Difficulty::Beginner;
    bool solved = false;

    void Start() override;

    void Initialize(Difficulty pipeDiff);
    void OnEndPipeConnected();
    void OnReset();

private:
    engine::Task LayOutAgain();

    engine::TaskHandle relayRoutine_;
};

}  // namespace game
