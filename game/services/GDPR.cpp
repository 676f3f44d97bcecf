/*
 * Steers the consent dialog by stored preferences and the ad service's answer. ShowGDPR picks the
 * way in: the data settings directly, an immediate close when both consents stand, or the ad
 * service's verdict. While that service is pending, the choice is parked in waiting_ and Update
 * finishes it. The buttons wired in Awake switch panels or end in Close. The toggles write their
 * preferences as they move, so decisions read the store and not the controls. Close hides the
 * window, decides on the warning overlay and calls the requester back.
 */
#include "game/services/GDPR.h"

#include "engine/platform/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/PrefKeys.h"
#include "game/services/SDKInitializer.h"

namespace game {

namespace {

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
    if (go)
        go->SetActive(on);
}

void OnClick(const engine::Handle<engine::Button>& button, std::function<void()> fn) {
    if (button)
        button->onClick.AddListener(std::move(fn));
}

}  // namespace

void WarningPanel::Awake() {
    if (tapButton)
        tapButton->onClick.AddListener([this] { OnTapped(); });
}

void WarningPanel::OnTapped() {
    if (!dialog)
        return;
    // ShowGDPR reads this flag to pick its branch, so it is written first; without it a tap would
    // lead to the ad service check instead of the settings.
    WritePref(engine().prefs(), PrefKeys::DirectToDataControl, 1);
    dialog->ShowGDPR(nullptr);
}

// Resumes the search behind each token, so a name that itself holds the token is not expanded
// again. For "Make {GameName} better" and "Joyride" the token is found at 5, the search goes on
// from 15, and the tail " better" is added after the loop.
std::string GDPR::WithName(std::string_view text, std::string_view name) {
    constexpr std::string_view kToken = "{GameName}";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(kToken); at != std::string_view::npos;
         at = text.find(kToken, from)) {
        out.append(text.substr(from, at - from));
        out.append(name);
        from = at + kToken.size();
    }
    out.append(text.substr(from));
    return out;
}

void GDPR::Awake() {
    OnClick(awesomeButtonOne, [this] { ContinueToGame(); });
    OnClick(awesomeButtonTwo, [this] { ContinueToGame(); });
    OnClick(manageDataSettingsButton, [this] { ShowHowBetterPanel(); });
    OnClick(backButton, [this] { ShowHowBetterPanel(); });
    OnClick(nextButton, [this] { ShowDataControlPanel(); });
    OnClick(fixSettingsButton, [this] { ShowDataControlPanel(); });
    OnClick(acceptButton, [this] { CheckDataOptionSelection(); });
    OnClick(understandButton, [this] { ContinueToGameNoConsent(); });
    // Each toggle writes its consent the moment it moves.
    if (analyticsConsentToggle) {
        analyticsConsentToggle->onValueChanged.AddListener([this](bool on) {
            WritePref(engine().prefs(), PrefKeys::AnalyticsConsent, on ? 1 : 0);
        });
    }
    if (advertisingConsentToggle) {
        advertisingConsentToggle->onValueChanged.AddListener([this](bool on) {
            WritePref(engine().prefs(), PrefKeys::AdvertisingConsent, on ? 1 : 0);
        });
    }
    // The name goes in once, here: a later change of productName does not reach the labels.
    const auto set = [this](const engine::Handle<engine::Text>& label, std::string_view text) {
        if (label)
            label->text = WithName(text, productName);
    };
    set(makeBetterTitle, MAKE_BETTER_TITLE);
    set(makeBetterDescription, MAKE_BETTER_DESCRIPTION);
    set(howBetterTitle, HOW_BETTER_TITLE);
    set(finalWarningDescription, FINAL_WARNING_DESCRIPTION);
    if (warningPanel)
        warningPanel->gameObject().SetActive(false);
    SetActive(gpdrHolder, false);
    if (!gameObject().parent())
        scene().manager().DontDestroyOnLoad(gameObject());
}

bool GDPR::AdServiceInitialized() const {
    // A missing services front counts as initialized, so the dialog does not wait for an answer
    // that cannot come.
    const SDKInitializer* front = SDKInitializer::Instance();
    return !front || !front->AdServicePending();
}

void GDPR::ShowGDPR(std::function<void()> onClosed) {
    if (warningPanel)
        warningPanel->gameObject().SetActive(false);
    // Replaces a callback still pending from an earlier request, which is then never called.
    onClosed_ = std::move(onClosed);
    const auto& prefs = engine().prefs();
    // A consent stored as 0 makes the player count as unanswered, even if the dialog was already
    // displayed and closed.
    const bool answered = ReadPref(prefs, PrefKeys::AnalyticsConsent) != 0 &&
                          ReadPref(prefs, PrefKeys::AdvertisingConsent) != 0 &&
                          ReadPref(prefs, PrefKeys::ConsentDialogDisplayed) != 0;
    const bool direct = ReadPref(prefs, PrefKeys::DirectToDataControl) == 1;
    waiting_ = Waiting::None;
    if (direct) {
        OpenWindow();
        ShowDataControlPanel();
    } else if (answered) {
        if (AdServiceInitialized())
            Close();
        else
            waiting_ = Waiting::CloseWhenInitialized;
    } else if (AdServiceInitialized()) {
        CheckConsentState();
    } else {
        // The loading image stands until the ad service answers.
        OpenWindow();
        waiting_ = Waiting::CheckWhenInitialized;
    }
}

void GDPR::Update() {
    if (waiting_ == Waiting::None || !AdServiceInitialized())
        return;
    const Waiting was = waiting_;
    // Cleared before acting: the callback run by Close may call ShowGDPR, and a wait set there
    // must survive.
    waiting_ = Waiting::None;
    if (was == Waiting::CloseWhenInitialized)
        Close();
    else
        CheckConsentState();
}

void GDPR::CheckConsentState() {
    const SDKInitializer* front = SDKInitializer::Instance();
    const ConsentDialogState state = front ? front->ConsentDialog() : ConsentDialogState::Unknown;
    if (state == ConsentDialogState::Applies) {
        // The window is already open if the loading image stood during a wait. Opening has to
        // precede the panel, because OpenWindow hides the panels and turns the loading image on.
        if (!IsOpen())
            OpenWindow();
        ShowMakeBetterPanel();
    } else {
        // An unknown state or a missing front lands here too, and both consents are stored as 1.
        ContinueToGame();
    }
}

void GDPR::OpenWindow() {
    SetActive(gpdrHolder, true);
    SetActive(loadingImage, true);
    ShowOnly(nullptr);
}

// An empty handle hides all four panels, which is how OpenWindow starts.
void GDPR::ShowOnly(const engine::Handle<engine::GameObject>& panel) {
    for (const auto* p :
         {&makeBetterPanel, &howBetterPanel, &dataSettingsPanel, &finalWarningPanel})
        SetActive(*p, panel && *p == panel);
}

void GDPR::ShowMakeBetterPanel() {
    ShowOnly(makeBetterPanel);
    SetActive(loadingImage, false);
}

void GDPR::ShowHowBetterPanel() {
    ShowOnly(howBetterPanel);
}

void GDPR::ShowDataControlPanel() {
    ShowOnly(dataSettingsPanel);
    const auto& prefs = engine().prefs();
    // Set without notifying, because the listeners from Awake would write the shown value back to
    // the store.
    if (analyticsConsentToggle)
        analyticsConsentToggle->SetIsOnWithoutNotify(ReadPref(prefs, PrefKeys::AnalyticsConsent) !=
                                                     0);
    if (advertisingConsentToggle)
        advertisingConsentToggle->SetIsOnWithoutNotify(
            ReadPref(prefs, PrefKeys::AdvertisingConsent) != 0);
}

void GDPR::ShowFinalWarningPanel() {
    ShowOnly(finalWarningPanel);
}

void GDPR::ContinueToGame() {
    auto& prefs = engine().prefs();
    WritePref(prefs, PrefKeys::ConsentDialogDisplayed, 1);
    WritePref(prefs, PrefKeys::DirectToDataControl, 0);
    WritePref(prefs, PrefKeys::AnalyticsConsent, 1);
    WritePref(prefs, PrefKeys::AdvertisingConsent, 1);
    Close();
}

// Judges the stored values, which the toggles have already updated. With analytics at 1 and
// advertising at 0 the final warning appears and the dialog stays open.
void GDPR::CheckDataOptionSelection() {
    auto& prefs = engine().prefs();
    if (ReadPref(prefs, PrefKeys::AnalyticsConsent) != 1 ||
        ReadPref(prefs, PrefKeys::AdvertisingConsent) != 1) {
        ShowFinalWarningPanel();
        return;
    }
    WritePref(prefs, PrefKeys::ConsentDialogDisplayed, 1);
    WritePref(prefs, PrefKeys::DirectToDataControl, 0);
    Close();
}

// Leaves both consents as stored, so a refusal makes Close bring up the warning overlay.
void GDPR::ContinueToGameNoConsent() {
    auto& prefs = engine().prefs();
    WritePref(prefs, PrefKeys::ConsentDialogDisplayed, 1);
    WritePref(prefs, PrefKeys::DirectToDataControl, 0);
    Close();
}

void GDPR::Close() {
    SetActive(gpdrHolder, false);
    const auto& prefs = engine().prefs();
    if (warningPanel) {
        warningPanel->gameObject().SetActive(ReadPref(prefs, PrefKeys::AnalyticsConsent) == 0 ||
                                             ReadPref(prefs, PrefKeys::AdvertisingConsent) == 0);
    }
    // The callback may ask for the dialog again: take it first.
    const std::function<void()> closed = std::exchange(onClosed_, nullptr);
    if (closed)
        closed();
}

bool GDPR::IsOpen() const {
    return gpdrHolder && gpdrHolder->activeSelf();
}

}  // namespace game
