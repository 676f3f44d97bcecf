/*
 * Takes the window's collider and glass away, then plays the sound, calls WindowBroken, and starts
 * the vibration and the effect. Buzz spreads the light pulses over frames as a coroutine.
 */
#include "game/puzzles/CarWindow.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/Vibrations.h"

namespace game {

namespace {
constexpr int kBuzzFrames = 5;
}

void CarWindow::Break() {
    broken_ = true;
    if (col)
        col->SetEnabled(false);
    if (auto* glass = GetComponent<engine::MeshRenderer>())
        glass->SetEnabled(false);
    if (windowShatterVFX) {
        if (auto* sound =
                windowShatterVFX->gameObject().GetComponentInChildren<engine::AudioSource>())
            sound->Play();
    }
    // Runs a copy, so the callback may clear WindowBroken while it is still running.
    if (std::function<void()> broken = WindowBroken)
        broken();
    Vibrations::HeavyVibration(engine());
    if (windowShatterVFX)
        windowShatterVFX->Play();
    // The buzz runs on the window, which stays active when the car takes the hammer away.
    StartCoroutine(Buzz(), "CarWindow.Buzz");
}

engine::Task CarWindow::Buzz() {
    for (int i = 0; i < kBuzzFrames; ++i) {
        // No wait comes before the first pulse.
        if (i > 0)
            co_await engine::NextFrame();
        Vibrations::LightVibration(engine());
    }
}

}  // namespace game
