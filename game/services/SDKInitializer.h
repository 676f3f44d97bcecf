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
// is ever ready and listeners hear no remote variables, although TryGetRemoteVariable still
// answers. Events sent before an analytics service is attached are held and sent in order when
// one is.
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

    void Awake() override;
    // Every sibling exists; consent is fixed here at the latest.
    void Start() override;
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

    // Service seams; each may be absent. Attaching analytics sends the held events.
    void SetAnalyticsService(AnalyticsService* service);
    void SetRewardedVideoService(RewardedVideoService* service) { videos_ = service; }
    void SetRatingService(RatingService* service) { rating_ = service; }
    // The remote-variable service answered: these are the values of the key list.
    void SetRemoteVariables(std::map<std::string, std::string> values);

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

    static SDKInitializer* instance_;

    AnalyticsService* analytics_ = nullptr;
    RewardedVideoService* videos_ = nullptr;
    RatingService* rating_ = nullptr;
    mutable std::optional<bool> hasConsent_;
    std::vector<PendingEvent> pendingEvents_;
    std::optional<std::map<std::string, std::string>> variables_;
    // The listeners have heard the variables (never without consent).
    bool variablesDelivered_ = false;
    std::uint64_t lastVideo_ = 0;
    std::uint64_t reportingVideo_ = 0;
    std::vector<Listener> listeners_;
};

}  // namespace game
