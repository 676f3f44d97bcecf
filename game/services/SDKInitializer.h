#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "game/services/CallbackSlot.h"
#include "game/services/ServiceBackends.h"

namespace game {

// The one gateway to the platform services: rewarded videos, analytics, remote variables and the
// rating prompt. Created in the start-up scene and kept for the whole run.
//
// Consent ("AnalyticsConsent" and "AdvertisingConsent", both 1 when never written) is read once,
// at the first need or before the first frame. Without it analytics events are dropped, no video
// is ever loaded and listeners hear no remote variables, although TryGetRemoteVariable still
// answers once the ad service is initialised. Events sent before the analytics service has
// started are held and sent in order once it has.
//
// The ad service's initialisation starts when it is attached; once it reports, and with consent,
// the ads-ready step loads the first video and hands the remote variables to the listeners. The
// front keeps one video loaded: a failed load tries again 3 s (real time) later, a failed
// display or a closed video starts the next load at once.
class SDKInitializer : public engine::Component {
public:
    using VariableListener = std::function<void(const std::string& key, const std::string& value)>;

    // The live front, reachable from everywhere; null before the start-up scene made it.
    static SDKInitializer* Instance() { return instance_; }

    static CallbackSlot<const std::string&> OnRewardedAdStart;
    static CallbackSlot<const std::string&> OnRewardedAdDisplayed;
    static CallbackSlot<const std::string&> OnRewardedAdClicked;
    static CallbackSlot<const std::string&, const Reward&> OnRewardDone;
    static CallbackSlot<const std::string&, std::int32_t> OnRewardFailed;
    static CallbackSlot<const std::string&> OnRewardedAdDismissed;

    // Authored: the ad unit of rewarded videos and the remote variables the game asks for.
    std::string rewardedAdUnitId = "rewarded";
    std::vector<std::string> remoteVariableKeys = {"ab_config", "review_prompt",
                                                   "ab_experiment_group", "gold_multiplier"};

    static constexpr float kLoadRetrySeconds = 3;

    // The services of a whole run, attached at once in start-up order.
    struct Services {
        AnalyticsService* analytics = nullptr;
        RewardedVideoService* videos = nullptr;
        RemoteVariableService* variables = nullptr;
        RatingService* rating = nullptr;
    };

    void Awake() override;
    // Every sibling exists; consent is fixed here at the latest.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Both consents given; a change takes effect at the next start of the app.
    bool HasConsent() const;

    // True when a video was ready and is being shown; exactly one outcome follows through the
    // slots. False: nothing was called and nothing will follow.
    bool ShowRewardedAd();
    // Every video ShowRewardedAd starts is numbered, from 1: the number of the last one started
    // (0 before any). While a slot hears from a video, ReportingVideo names it, so a reward that
    // comes late can still be told from the next video's; outside such a call it is 0 (a slot
    // invoked by hand comes from no video).
    std::uint64_t LastShownVideo() const { return lastVideo_; }
    std::uint64_t ReportingVideo() const { return reportingVideo_; }
    void SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams* parameters,
                            bool sendExperimentGroup);
    void SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams& parameters,
                            bool sendExperimentGroup) {
        SendAnalyticsEvent(eventName, &parameters, sendExperimentGroup);
    }
    // Every variable of the key list reaches `listener` once: now when they are known, else when
    // they become known. A listener is known by its owner; adding it twice delivers once, and a
    // destroyed owner is never called.
    void AddVariableListener(const engine::Component& owner, VariableListener listener);
    std::pair<bool, std::string> TryGetRemoteVariable(const std::string& key) const;
    void ShowRatingPrompt();

    // Right after the front is made: starts the ad service's initialisation, then, reading the
    // consent, the analytics service, the first-session date and the rating prompt, in that
    // order. The ads-ready step follows when the ad service reports.
    void StartServices(const Services& services);

    // Service seams; each may be absent. Attaching analytics starts it (with consent); once it
    // has started it receives the held events.
    void SetAnalyticsService(AnalyticsService* service);
    // Attaching videos alone: a service that needs no initialisation (tests, scripted runs).
    void SetRewardedVideoService(RewardedVideoService* service);
    void SetRatingService(RatingService* service) { rating_ = service; }
    // The ad service finished initialising with these remote variables: TryGetRemoteVariable
    // answers from now on and, with consent, the ads-ready step runs.
    void SetRemoteVariables(std::map<std::string, std::string> values);

    // The ad service has reported its initialisation; and its consent-dialog answer.
    bool AdServiceInitialized() const { return variables_.has_value(); }
    // An ad service was started and has not reported yet (with none, nothing is awaited).
    bool AdServicePending() const { return adServiceStarted_ && !variables_; }
    ConsentDialogState ConsentDialog() const { return consentDialog_; }
    // The analytics service has started and takes events directly.
    bool AnalyticsReady() const { return analyticsReady_; }
    std::size_t PendingEventCount() const { return pendingEvents_.size(); }

    // The wall clock, seconds since 1970 (UTC); tests set their own.
    std::function<std::int64_t()> clock;

private:
    struct Listener {
        engine::Handle<const engine::Component> owner;
        VariableListener fn;
    };
    struct PendingEvent {
        std::string name;
        AnalyticsParams params;
    };
    void Deliver(Listener& listener);
    // Calls a slot as video `id` reporting.
    template <class Slot, class... Args>
    static void Report(const engine::Handle<SDKInitializer>& front, std::uint64_t id,
                       const Slot& slot, const Args&... args);
    void SendPending();
    void StartAnalytics();
    void OnAnalyticsStarted(bool ok);
    void OnAdServiceInitialized(std::map<std::string, std::string> values);
    void AdsReady();
    void LoadVideo();
    void WriteFirstSessionDate();

    static SDKInitializer* instance_;

    AnalyticsService* analytics_ = nullptr;
    RewardedVideoService* videos_ = nullptr;
    RatingService* rating_ = nullptr;
    RemoteVariableService* remote_ = nullptr;
    mutable std::optional<bool> hasConsent_;
    bool duplicate_ = false;  // another front was live first: this one is being destroyed
    bool frontStarted_ = false;
    bool adServiceStarted_ = false;
    bool analyticsStarting_ = false;
    bool analyticsReady_ = false;
    bool adsReady_ = false;
    bool loading_ = false;
    std::optional<float> retryLoadAt_;  // unscaled time of the next load after a failure
    ConsentDialogState consentDialog_ = ConsentDialogState::Unknown;
    std::vector<PendingEvent> pendingEvents_;
    std::optional<std::map<std::string, std::string>> variables_;
    // The listeners have heard the variables (never without consent).
    bool variablesDelivered_ = false;
    std::uint64_t lastVideo_ = 0;
    std::uint64_t reportingVideo_ = 0;
    std::vector<Listener> listeners_;
};

}  // namespace game
