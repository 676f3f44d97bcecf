#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/services/ServiceBackends.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Image;
}  // namespace engine

namespace game {

// How the sponsor break behaves; the defaults are a working video service. A settings file in
// the data folder can change them, mostly for tests.
struct SponsorBreakSettings {
    enum class RewardOrder { BeforeDismissal, AfterDismissal };

    ConsentDialogState consentDialog = ConsentDialogState::Applies;
    bool failLoad = false;     // every load fails
    bool failDisplay = false;  // every show fails
    RewardOrder rewardOrder = RewardOrder::BeforeDismissal;
    float length = 5;            // seconds of the break
    float closeAfter = 2;        // the close button appears after this
    float initDelay = 0.5f;      // the service reports its initialisation after this
    float loadDelay = 1;         // a load answers after this
    std::int32_t errorCode = 1;  // what a failed display reports
};

// The game's own rewarded video: a full-screen sponsor break over everything, a countdown and a
// close button that appears after `closeAfter` seconds. Closing before the end is a dismissal
// without reward; reaching the end pays and closes. It runs in real time, as the game's time
// stands still while a video plays, and lives with the services front.
class SponsorBreak : public engine::Component, public RewardedVideoService {
public:
    SponsorBreakSettings settings;

    // Authored: the break's root (hidden between breaks), its countdown, its close button, the
    // bar that runs down with the time and the pieces that move.
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::Text> countdown;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::RectTransform> timeBar;
    engine::Handle<engine::RectTransform> car;
    engine::Handle<engine::Image> doorLight;

    void Awake() override;
    void Update() override;

    void Initialize(std::function<void()> done) override;
    ConsentDialogState ConsentDialog() const override { return settings.consentDialog; }
    void Load(const std::string& adUnitId, std::function<void(bool loaded)> done) override;
    bool IsReady() const override { return loaded_ && !showing_; }
    void Show(const std::string& adUnitId, RewardedVideoCallbacks callbacks) override;

    bool IsShowing() const { return showing_; }
    // Seconds the break on screen has run; 0 when none is.
    float Elapsed() const { return showing_ ? elapsed_ : 0; }
    int Shows() const { return shows_; }

    // The player taps the close button (it answers only once shown).
    void OnCloseTapped();

private:
    struct Waiting {
        float at = 0;
        std::function<void()> fn;
    };
    float Now() const;
    void Finish(bool paid);
    void Animate();

    std::optional<Waiting> init_;
    std::optional<Waiting> load_;
    std::optional<Waiting> failure_;  // a failed show reports in the next frame
    RewardedVideoCallbacks callbacks_;
    bool loaded_ = false;
    bool showing_ = false;
    float elapsed_ = 0;
    int shows_ = 0;
    float timeBarWidth_ = 0;
};

}  // namespace game
