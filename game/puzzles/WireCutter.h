#pragma once

#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "game/core/Equipment.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

class Cable;

// The wire cutter in the hand: slid over a whole cable it stays put, snips it with its "Cut"
// animation and glides back under the finger; cuts of several cables queue behind each other.
class WireCutter : public Equipment {
public:
    WireCutter() { type = ToolType::WireCutter; }

    // The cable parts this long before the end of the state the animator leaves.
    static constexpr float kCutLead = 0.6f;
    // Seconds of the glide back to the hand (factor 2 x elapsed) and of the whole return.
    static constexpr float kReturnTime = 0.5f;
    static constexpr float kRecoverTime = 1;

    // Authored.
    engine::Handle<engine::Animator> animator;  // takes the trigger "Cut"

    bool isCutting = false;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Waits for the running cut, if any, then cuts `cable`.
    engine::Task QueueCut(engine::Handle<Cable> cable);
};

}  // namespace game
