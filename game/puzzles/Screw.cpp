/*
 * Turns one screw out of its hole and then lets it fall. The trigger callbacks only set
 * beingUnscrewed; the coroutine begun in Start waits on that flag, moves the screw, adds up the
 * contact time and finally calls Remove. Remove frees the body, then tells the game by an event
 * and the lid puzzle by the Unscrewed callback.
 */
#include "game/puzzles/Screw.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Engine.h"
#include "engine/render/SpawnEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/GameEvents.h"
#include "game/core/Vibrations.h"
#include "game/puzzles/Screwdriver.h"

namespace game {

namespace {

// How far the screw backs out of its hole per second of turning, local units.
constexpr float kBackOutSpeed = 0.005f;

bool IsScrewdriver(const engine::Collider& other) {
    return other.gameObject().GetComponent<Screwdriver>() != nullptr;
}

}  // namespace

void Screw::Awake() {
    rBody = GetComponent<engine::Rigidbody>();
    if (rBody)
        rBody->isKinematic = true;
}

void Screw::Start() {
    StartCoroutine(TurnOut(), "Screw.TurnOut");
}

void Screw::OnTriggerEnter(engine::Collider& other) {
    if (IsScrewdriver(other))
        beingUnscrewed = true;
}

void Screw::OnTriggerExit(engine::Collider& other) {
    if (IsScrewdriver(other))
        beingUnscrewed = false;
}

engine::Task Screw::TurnOut() {
    // The outer loop runs once per touch, the inner one once per frame of contact. Letting go
    // after 1.5 s of 4 ends only the inner loop, and 2.5 s remain for later touches.
    while (secondsOnScrewDriver < unscrewTime) {
        // Rewound and held, so every new touch starts the turning sound from its beginning.
        if (unscrewSFX) {
            unscrewSFX->Play();
            unscrewSFX->Pause();
        }
        co_await engine::WaitUntil([this] { return beingUnscrewed; });
        if (unscrewSFX)
            unscrewSFX->UnPause();
        while (beingUnscrewed && secondsOnScrewDriver < unscrewTime) {
            const float dt = engine().time.deltaTime();
            transform().Rotate({0, speedRotation * dt, 0});
            // Over the default 4 s this adds up to 0.005 * 4 = 0.02 units.
            transform().Translate({0, -kBackOutSpeed * dt, 0});
            Vibrations::LightVibration(engine());
            secondsOnScrewDriver += dt;
            co_await engine::NextFrame{};
        }
    }
    Remove();
}

void Screw::Remove() {
    if (unscrewVFX)
        engine::SpawnEffect(scene(), *unscrewVFX, transform());
    Vibrations::MediumVibration(engine());
    if (rBody) {
        rBody->useGravity = true;
        rBody->isKinematic = false;
        rBody->WakeUp();
    }
    GameEvents::Publish(GameEvents::UnscrewedScrew{});
    // Empty unless the puzzle is of the screws kind, and calling an empty std::function throws.
    if (Unscrewed)
        Unscrewed(*this);
}

}  // namespace game
