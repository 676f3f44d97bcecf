#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "game/core/GameEvents.h"
#include "game/core/StepTypes.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// The ignition panel that goes with the ring hack: one lamp lights per solved ring, and the
// engine button presses itself in when the hack is complete, which is the ignition step done.
class IgnitionHack : public engine::Component {
public:
    static constexpr float kPressTime = 0.5f;  // seconds the button takes to go in

    // Authored.
    engine::Handle<engine::MeshRenderer> plate;  // second material recoloured
    engine::Handle<engine::Transform> engineButton;
    engine::Handle<engine::Transform> engineButtonFinalPos;
    std::vector<engine::Handle<engine::MeshRenderer>> lights;  // one per ring, hidden at first
    engine::Color successColor{0.2f, 1.0f, 0.4f, 1};

    // Set when the hack starts.
    engine::Color pressedColor{1, 1, 1, 1};
    std::int32_t totalRounds = 0;
    engine::Handle<engine::MeshRenderer> buttonMesh;
    int currIndx = 0;

    // Start: every sibling exists. Listens for the hack's settings for this component's life.
    void Start() override;
    // By the ignition box for a hacked ignition: listens to the rings and the completion for
    // this component's life (the difficulty comes with the settings instead).
    void Init(Difficulty ringDifficulty);

    void OnSettings(const GameEvents::RingHackEvents::Settings& msg);
    void OnLevelAccessed();
    void OnComplete();

private:
    engine::Task PressButton();
};

}  // namespace game
