#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class GDPR;

// The overlay that stays up while a consent is refused; a tap on it reopens the data settings.
class WarningPanel : public engine::Component {
public:
    engine::Handle<engine::Button> tapButton;  // authored, covers the overlay
    engine::Handle<GDPR> dialog;               // authored

    void Awake() override;
    void OnTapped();
};

// The data-consent dialog of the start-up scene. It asks the ad service whether a consent
// dialog applies to this player and either closes at once, granting consent, or walks the
// player through up to four panels that end with "AnalyticsConsent" and "AdvertisingConsent"
// stored. The services front reads them at the next start. The dialog lives for the whole run,
// so the warning overlay and the settings screen can open it again.
class GDPR : public engine::Component {
public:
    static constexpr std::string_view MAKE_BETTER_TITLE =
        "Make {GameName} better and keep it free!";
    static constexpr std::string_view MAKE_BETTER_DESCRIPTION =
        "Hi! We hope you\u2019re excited to play {GameName}. Before you get started, we want to "
        "let "
        "you know that upon getting your consent, we\u2019re going to improve our game with your "
        "data. Specifically, we will be using your data to optimize the gameplay mechanics, "
        "performance, and relevant advertising. ";
    static constexpr std::string_view HOW_BETTER_TITLE = "How your data makes {GameName} better";
    static constexpr std::string_view FINAL_WARNING_DESCRIPTION =
        "If you don\u2019t give us consent to use your data, you will be making our ability to "
        "support {GameName} harder. We may not be able to discover what\u2019s causing issues "
        "within the game, and will even need to show more ads since our ad partners are paying "
        "us less.";

    // Every "{GameName}" in `text` replaced by `name`.
    static std::string WithName(std::string_view text, std::string_view name);

    std::string productName = "Joyride";

    // Authored.
    engine::Handle<engine::Text> makeBetterTitle, makeBetterDescription, howBetterTitle,
        finalWarningDescription;
    engine::Handle<engine::GameObject> gpdrHolder;
    engine::Handle<WarningPanel> warningPanel;
    engine::Handle<engine::GameObject> loadingImage;
    engine::Handle<engine::GameObject> makeBetterPanel, howBetterPanel, dataSettingsPanel,
        finalWarningPanel;
    engine::Handle<engine::Button> awesomeButtonOne, manageDataSettingsButton;
    engine::Handle<engine::Button> awesomeButtonTwo, nextButton;
    engine::Handle<engine::Button> acceptButton, backButton;
    engine::Handle<engine::Button> fixSettingsButton, understandButton;
    engine::Handle<engine::Toggle> analyticsConsentToggle, advertisingConsentToggle;

    // Creation: wires the controls, sets the four texts, hides the overlay and the panels and
    // keeps the dialog across scene loads.
    void Awake() override;
    // Waits for the ad service's answer when the dialog asked before it came.
    void Update() override;

    // Shows the dialog if needed; `onClosed` (may be empty) is called when it closes.
    void ShowGDPR(std::function<void()> onClosed);

    void ShowMakeBetterPanel();
    void ShowHowBetterPanel();
    void ShowDataControlPanel();
    void ShowFinalWarningPanel();
    void ContinueToGame();
    void CheckDataOptionSelection();
    void ContinueToGameNoConsent();

    // The dialog's window is open (a panel or the loading image is up).
    bool IsOpen() const;

private:
    enum class Waiting { None, CloseWhenInitialized, CheckWhenInitialized };
    void OpenWindow();
    void ShowOnly(const engine::Handle<engine::GameObject>& panel);
    void CheckConsentState();
    void Close();
    bool AdServiceInitialized() const;

    std::function<void()> onClosed_;
    Waiting waiting_ = Waiting::None;
};

}  // namespace game
