/*
 * Looks up the three services dialogs afresh on every call and answers the first one showing: the
 * sponsor break, then the consent dialog, then the rating prompt. Step turns the answer into at
 * most one press or release a frame through Tap, while Busy asks the same three questions without
 * touching the finger. The way through the consent dialog is not remembered between frames:
 * ConsentTarget reads the stage reached from whichever panel is on screen.
 */
#include "tools/autoplay/ServicesPlay.h"

#include <optional>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/services/GDPR.h"
#include "game/services/RatingPrompt.h"
#include "game/services/SponsorBreak.h"
#include "tools/autoplay/Finger.h"

namespace tools {

namespace {

bool Shown(const engine::Handle<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

// One tap over two frames: pressed on `control` when a tap would reach it, released after.
void Tap(Finger& finger, engine::Selectable* control) {
    // The release comes before the control is looked at, so a press from the last frame is
    // finished even if its panel has closed since and there is nothing new to tap.
    if (finger.down()) {
        finger.Release();
        return;
    }
    if (!control)
        return;
    if (const std::optional<engine::Vector2> point = finger.TapPointOf(*control))
        finger.Press(*point);
}

engine::Selectable* ConsentTarget(const game::GDPR& dialog, ServicesPlay::Consent consent) {
    const bool refuse = consent == ServicesPlay::Consent::Refuse;
    if (Shown(dialog.makeBetterPanel))
        return refuse ? dialog.manageDataSettingsButton.get() : dialog.awesomeButtonOne.get();
    if (Shown(dialog.howBetterPanel))
        return refuse ? dialog.nextButton.get() : dialog.awesomeButtonTwo.get();
    if (Shown(dialog.dataSettingsPanel)) {
        for (const auto* toggle :
             {&dialog.analyticsConsentToggle, &dialog.advertisingConsentToggle}) {
            // A switch needs a flip when its state equals refuse: on while refusing, or off while
            // accepting. One is returned at a time, so accept is reached only when neither is left
            // to flip.
            if (*toggle && (*toggle)->isOn() == refuse)
                return toggle->get();
        }
        return dialog.acceptButton.get();
    }
    if (Shown(dialog.finalWarningPanel))
        return refuse ? dialog.understandButton.get() : dialog.fixSettingsButton.get();
    return nullptr;  // the loading image: wait
}

}  // namespace

bool ServicesPlay::Busy() const {
    const auto* video = engine_.scenes.FindObjectOfType<game::SponsorBreak>();
    const auto* dialog = engine_.scenes.FindObjectOfType<game::GDPR>();
    const auto* rating = engine_.scenes.FindObjectOfType<game::RatingPrompt>();
    return (video && video->IsShowing()) || (dialog && dialog->IsOpen()) ||
           (rating && rating->IsShowing());
}

bool ServicesPlay::Step(Finger& finger) {
    if (const auto* video = engine_.scenes.FindObjectOfType<game::SponsorBreak>();
        video && video->IsShowing()) {
        finger.Lift();
        return true;
    }
    if (const auto* dialog = engine_.scenes.FindObjectOfType<game::GDPR>();
        dialog && dialog->IsOpen()) {
        Tap(finger, ConsentTarget(*dialog, consent_));
        return true;
    }
    if (const auto* rating = engine_.scenes.FindObjectOfType<game::RatingPrompt>();
        rating && rating->IsShowing()) {
        Tap(finger, rating->laterButton.get());
        return true;
    }
    return false;
}

}  // namespace tools
