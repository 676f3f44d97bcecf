#include "game/services/SDKInitializer.h"

#include <algorithm>
#include <utility>

#include "engine/platform/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PrefKeys.h"

namespace game {

SDKInitializer* SDKInitializer::instance_ = nullptr;

CallbackSlot<const std::string&> SDKInitializer::OnRewardedAdStart;
CallbackSlot<const std::string&> SDKInitializer::OnRewardedAdDisplayed;
CallbackSlot<const std::string&> SDKInitializer::OnRewardedAdClicked;
CallbackSlot<const std::string&, const Reward&> SDKInitializer::OnRewardDone;
CallbackSlot<const std::string&, std::int32_t> SDKInitializer::OnRewardFailed;
CallbackSlot<const std::string&> SDKInitializer::OnRewardedAdDismissed;

void SDKInitializer::Awake() {
    instance_ = this;
    // The front lives for the whole run, across every scene load.
    if (!gameObject().parent())
        scene().manager().DontDestroyOnLoad(gameObject());
}

void SDKInitializer::Start() {
    if (!HasConsent())
        pendingEvents_.clear();
    SendPending();
}

bool SDKInitializer::HasConsent() const {
    if (!hasConsent_) {
        const auto& prefs = engine().prefs();
        hasConsent_ = ReadPref(prefs, PrefKeys::AnalyticsConsent) == 1 &&
                      ReadPref(prefs, PrefKeys::AdvertisingConsent) == 1;
    }
    return *hasConsent_;
}

void SDKInitializer::OnDestroy() {
    if (instance_ == this)
        instance_ = nullptr;
}

template <class Slot, class... Args>
void SDKInitializer::Report(const engine::Handle<SDKInitializer>& front, std::uint64_t id,
                            const Slot& slot, const Args&... args) {
    SDKInitializer* self = front.get();
    const std::uint64_t outer = self ? std::exchange(self->reportingVideo_, id) : 0;
    slot.Invoke(args...);
    // A handler may have ended the front (a scene load): ask the handle again.
    if (SDKInitializer* after = front.get())
        after->reportingVideo_ = outer;
}

bool SDKInitializer::ShowRewardedAd() {
    // Without consent the video service is never set up, so no video is ever loaded.
    if (!videos_ || !HasConsent() || !videos_->IsReady())
        return false;
    const std::string unit = rewardedAdUnitId;
    const std::uint64_t id = ++lastVideo_;
    const engine::Handle<SDKInitializer> self(this);
    Report(self, id, OnRewardedAdStart, unit);
    RewardedVideoCallbacks callbacks;
    callbacks.displayed = [self, id, unit] { Report(self, id, OnRewardedAdDisplayed, unit); };
    callbacks.clicked = [self, id, unit] { Report(self, id, OnRewardedAdClicked, unit); };
    callbacks.rewarded = [self, id, unit](const Reward& reward) {
        Report(self, id, OnRewardDone, unit, reward);
    };
    callbacks.failed = [self, id, unit](std::int32_t code) {
        Report(self, id, OnRewardFailed, unit, code);
    };
    callbacks.dismissed = [self, id, unit] { Report(self, id, OnRewardedAdDismissed, unit); };
    videos_->Show(unit, std::move(callbacks));
    return true;
}

void SDKInitializer::SendAnalyticsEvent(const std::string& eventName,
                                        const AnalyticsParams* parameters,
                                        bool sendExperimentGroup) {
    if (!HasConsent())
        return;
    AnalyticsParams params = parameters ? *parameters : AnalyticsParams();
    if (sendExperimentGroup) {
        auto [known, group] = TryGetRemoteVariable("ab_experiment_group");
        if (known)
            params.emplace_back("ab_experiment_group", AnalyticsValue(std::move(group)));
    }
    if (!analytics_) {
        pendingEvents_.push_back({eventName, std::move(params)});
        return;
    }
    analytics_->Send(eventName, params);
}

void SDKInitializer::SetAnalyticsService(AnalyticsService* service) {
    analytics_ = service;
    SendPending();
}

void SDKInitializer::SendPending() {
    if (!analytics_ || pendingEvents_.empty() || !HasConsent())
        return;
    // A service may send events of its own while being handed these: take the list first.
    std::vector<PendingEvent> pending;
    pending.swap(pendingEvents_);
    for (const auto& event : pending)
        analytics_->Send(event.name, event.params);
}

void SDKInitializer::AddVariableListener(const engine::Component& owner,
                                         VariableListener listener) {
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    for (const auto& l : listeners_) {
        if (l.owner.get() == &owner)
            return;
    }
    listeners_.push_back({engine::Handle<const engine::Component>(&owner), std::move(listener)});
    if (variablesDelivered_)
        Deliver(listeners_.back());
}

void SDKInitializer::Deliver(Listener& listener) {
    // Copy: a listener may add listeners, which can move the list.
    const auto fn = listener.fn;
    const engine::Handle<const engine::Component> owner = listener.owner;
    for (const auto& key : remoteVariableKeys) {
        if (!owner)
            return;
        auto it = variables_->find(key);
        fn(key, it == variables_->end() ? std::string() : it->second);
    }
}

void SDKInitializer::SetRemoteVariables(std::map<std::string, std::string> values) {
    variables_ = std::move(values);
    // Listeners hear the variables once; without consent the ads-ready step never runs.
    if (variablesDelivered_ || !HasConsent())
        return;
    variablesDelivered_ = true;
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].owner)
            Deliver(listeners_[i]);
    }
}

std::pair<bool, std::string> SDKInitializer::TryGetRemoteVariable(const std::string& key) const {
    if (!variables_)
        return {false, std::string()};
    auto it = variables_->find(key);
    return {true, it == variables_->end() ? std::string() : it->second};
}

void SDKInitializer::ShowRatingPrompt() {
    if (rating_)
        rating_->RequestPrompt();
}

}  // namespace game
