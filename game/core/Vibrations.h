#pragma once

namespace engine {
class Engine;
class PrefsStore;
}  // namespace engine

namespace game {

// The seven haptic levels of the game's feedback, each behind the player's "Vibration"
// preference. Stateless: every call names the engine whose preferences and haptics it uses.
//
//   Vibrations::LightVibration(engine());
class Vibrations {
public:
    Vibrations() = delete;

    static void SelectionVibration(engine::Engine& engine);
    static void SuccessVibration(engine::Engine& engine);
    static void WarningVibration(engine::Engine& engine);
    static void FailureVibration(engine::Engine& engine);
    static void LightVibration(engine::Engine& engine);
    static void MediumVibration(engine::Engine& engine);
    static void HeavyVibration(engine::Engine& engine);

    // True exactly when "Vibration" is 1.
    static bool CanVibrate(const engine::PrefsStore& prefs);
    static void SetCanVibrate(engine::PrefsStore& prefs, bool value);

    // A confirming buzz (success when switching on, warning when switching off) through the
    // same gate as every level, then the haptics' global switch. The buzz comes first so that
    // switching off is still felt once.
    static void SetHapticsActive(engine::Engine& engine, bool value);
};

}  // namespace game
