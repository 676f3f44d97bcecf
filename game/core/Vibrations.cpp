/*
 * Turns each named level into one haptic kind and sends it through a shared gate that reads the
 * preference on every call, so a changed setting takes effect at the next buzz. The preference and
 * the haptics' own switch are separate: SetCanVibrate writes just the first and SetHapticsActive
 * just the second.
 */
#include "game/core/Vibrations.h"

#include "engine/haptics/HapticKind.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/Engine.h"
#include "game/core/PrefKeys.h"

namespace game {

namespace {

void Play(engine::Engine& engine, engine::HapticKind kind) {
    if (Vibrations::CanVibrate(engine.prefs()))
        engine.haptics.Play(kind);
}

}  // namespace

void Vibrations::SelectionVibration(engine::Engine& engine) {
    Play(engine, engine::HapticKind::Selection);
}

void Vibrations::SuccessVibration(engine::Engine& engine) {
    Play(engine, engine::HapticKind::Success);
}

void Vibrations::WarningVibration(engine::Engine& engine) {
    Play(engine, engine::HapticKind::Warning);
}

void Vibrations::FailureVibration(engine::Engine& engine) {
    Play(engine, engine::HapticKind::Failure);
}

void Vibrations::LightVibration(engine::Engine& engine) {
    Play(engine, engine::HapticKind::LightImpact);
}

void Vibrations::MediumVibration(engine::Engine& engine) {
    Play(engine, engine::HapticKind::MediumImpact);
}

void Vibrations::HeavyVibration(engine::Engine& engine) {
    Play(engine, engine::HapticKind::HeavyImpact);
}

bool Vibrations::CanVibrate(const engine::PrefsStore& prefs) {
    // A key that was never written reads as its default of 1, so vibration starts out on; a stored
    // 2 would count as off.
    return ReadPref(prefs, PrefKeys::Vibration) == 1;
}

void Vibrations::SetCanVibrate(engine::PrefsStore& prefs, bool value) {
    WritePref(prefs, PrefKeys::Vibration, value ? 1 : 0);
}

void Vibrations::SetHapticsActive(engine::Engine& engine, bool value) {
    if (value)
        SuccessVibration(engine);
    else
        WarningVibration(engine);
    engine.haptics.SetEnabled(value);
}

}  // namespace game
