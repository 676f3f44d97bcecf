/*
 * Keeps three switches in step with the stored preferences and passes their changes on. Init
 * places the switches and wires the buttons; after that a tap on a switch reads the stored state,
 * slides the switch to the other side and applies the change. Vibration is applied and saved here,
 * while sound and music go out as published messages. The switches share one slide task, which
 * every tap stops before it starts another.
 */
#include "game/meta/SettingsController.h"

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/core/Vibrations.h"
#include "game/meta/SettingsView.h"
#include "game/meta/WireButton.h"
#include "game/services/GDPR.h"

namespace game {

namespace {

float SwitchValue(bool on) {
    return on ? 1.0f : 0.0f;
}

void SetSwitch(const engine::Handle<engine::Slider>& toggle, bool on) {
    if (toggle)
        toggle->SetValue(SwitchValue(on));
}

}  // namespace

// Must run once: the subscription has no guard against a second call.
void SettingsController::Init() {
    GameEvents::Subscribe<GameEvents::OpenSettings>(*this, &SettingsController::OnOpenSettings);

    engine::PrefsStore& prefs = engine().prefs();
    const bool rumble = ReadPref(prefs, PrefKeys::Rumble) == 1;
    if (view)
        SetSwitch(view->rumbleToggle, rumble);
    // Applied before the view check, so the stored choice takes effect even without a panel.
    Vibrations::SetHapticsActive(engine(), rumble);
    if (!view)
        return;
    // Only a stored 1 counts as on; any other value shows the switch off.
    SetSwitch(view->soundToggle, ReadPref(prefs, PrefKeys::EffectsVolume) == 1);
    SetSwitch(view->musicToggle, ReadPref(prefs, PrefKeys::MusicVolume) == 1);

    WireButton(view->rumbleBtn, [this] { OnRumbleTapped(); });
    WireButton(view->soundBtn, [this] { OnSoundTapped(); });
    WireButton(view->musicBtn, [this] { OnMusicTapped(); });
    WireButton(view->closeBtn, [this] { OnCloseTapped(); });
    WireButton(view->privacyBtn, [this] { OnPrivacyTapped(); });
}

void SettingsController::OnPrivacyTapped() {
    // The consent dialog's data settings, as its warning overlay opens them: the player's
    // choices count from the next start.
    GDPR* dialog = engine().scenes.FindObjectOfType<GDPR>();
    if (!dialog)
        return;
    // Stored before the dialog opens, so the flag is already in place while ShowGDPR runs.
    WritePref(engine().prefs(), PrefKeys::DirectToDataControl, 1);
    dialog->ShowGDPR(nullptr);
}

void SettingsController::OnOpenSettings() {
    if (view)
        view->Show();
}

void SettingsController::OnCloseTapped() {
    if (view)
        view->Hide();
}

void SettingsController::OnRumbleTapped() {
    StopSliding();
    engine::PrefsStore& prefs = engine().prefs();
    const bool wasOn = ReadPref(prefs, PrefKeys::Rumble) == 1;
    if (view)
        Slide(view->rumbleToggle, SwitchValue(!wasOn));
    Vibrations::SetHapticsActive(engine(), !wasOn);
    WritePref(prefs, PrefKeys::Rumble, wasOn ? 0 : 1);
}

void SettingsController::OnSoundTapped() {
    StopSliding();
    // Read before anything is published, since both the slide and the messages depend on the side
    // the switch is leaving.
    const bool wasOn = ReadPref(engine().prefs(), PrefKeys::EffectsVolume) == 1;
    if (view)
        Slide(view->soundToggle, SwitchValue(!wasOn));
    // The sound switch silences the music with the effects; the music switch keeps its side.
    if (wasOn) {
        GameEvents::Publish(GameEvents::MuteMusic{});
        GameEvents::Publish(GameEvents::MuteEffect{});
    } else {
        GameEvents::Publish(GameEvents::UnmuteEffect{});
        GameEvents::Publish(GameEvents::UnmuteMusic{});
    }
}

void SettingsController::OnMusicTapped() {
    StopSliding();
    const bool wasOn = ReadPref(engine().prefs(), PrefKeys::MusicVolume) == 1;
    if (view)
        Slide(view->musicToggle, SwitchValue(!wasOn));
    if (wasOn)
        GameEvents::Publish(GameEvents::MuteMusic{});
    else
        GameEvents::Publish(GameEvents::UnmuteMusic{});
}

void SettingsController::StopSliding() {
    StopCoroutine(slideTask_);
}

void SettingsController::Slide(const engine::Handle<engine::Slider>& toggle, float to) {
    if (toggle)
        slideTask_ = StartCoroutine(SlideTo(toggle, to), "Settings.Slide");
}

// Going from 0 to 1 with frames of 0.04 s, t grows by 0.4: the slider takes 0, 0.4 and 0.8, then t
// is 1.2 and the loop ends.
engine::Task SettingsController::SlideTo(engine::Handle<engine::Slider> toggle, float to) {
    // Each step sets, advances, then waits a frame; written with the await opening the loop,
    // a shape the WebAssembly compiler's coroutine pass splits.
    const float from = toggle->value();
    float t = 0;
    toggle->SetValue(engine::math::Lerp(from, to, t));
    t += engine().time.deltaTime() * kSlideSpeed;
    while (t < 1) {
        co_await engine::NextFrame();
        // The slider may be gone after a wait, so the handle is tested again before it is used.
        if (!toggle)
            co_return;
        toggle->SetValue(engine::math::Lerp(from, to, t));
        t += engine().time.deltaTime() * kSlideSpeed;
    }
    // The loop stops short of the target, so the exact end position is set one frame later.
    co_await engine::NextFrame();
    if (toggle)
        toggle->SetValue(to);
}

}  // namespace game
