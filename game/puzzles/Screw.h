#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"

namespace engine {
class AudioSource;
class Collider;
class Rigidbody;
struct Template;
}  // namespace engine

namespace game {

// One screw of the seat-box lid: it turns out while the screwdriver touches it and drops once
// the contact, summed over every touch, reaches unscrewTime.
class Screw : public engine::Component {
public:
    // Authored.
    float speedRotation = 360;  // degrees per second about the screw's up axis while turning
    float unscrewTime = 4;      // seconds of contact to turn it out
    const engine::Template* unscrewVFX = nullptr;
    engine::Handle<engine::AudioSource> unscrewSFX;

    // The screw's own body, fetched when it wakes; held kinematic in its hole until it is out.
    engine::Handle<engine::Rigidbody> rBody;
    // Never reset, so contact may be split over several touches.
    float secondsOnScrewDriver = 0;
    // True while a screwdriver is inside the screw's trigger volume.
    bool beingUnscrewed = false;
    // Set by the lid puzzle for the screws kind.
    std::function<void(Screw&)> Unscrewed;

    // Siblings exist: fetches and holds the body before the first fixed step can drop it.
    void Awake() override;
    // Starts turning out whenever the screwdriver is on it.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Task TurnOut();
    void Remove();
};

}  // namespace game
