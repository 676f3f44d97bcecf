#include "game/services/SDKInitializer.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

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

void SDKInitializer::OnDestroy() {
    if (instance_ == this)
        instance_ = nullptr;
}

bool SDKInitializer::ShowRewardedAd() {
    if (!videos_ || !videos_->IsReady())
        return false;
    const std::string unit = rewardedAdUnitId;
    OnRewardedAdStart.Invoke(unit);
    RewardedVideoCallbacks callbacks;
    callbacks.displayed = [unit] { OnRewardedAdDisplayed.Invoke(unit); };
    callbacks.clicked = [unit] { OnRewardedAdClicked.Invoke(unit); };
    callbacks.rewarded = [unit](const Reward& reward) { OnRewardDone.Invoke(unit, reward); };
    callbacks.failed = [unit](std::int32_t code) { OnRewardFailed.Invoke(unit, code); };
    callbacks.dismissed = [unit] { OnRewardedAdDismissed.Invoke(unit); };
    videos_->Show(unit, std::move(callbacks));
    return true;
}

void SDKInitializer::SendAnalyticsEvent(const std::string& eventName,
                                        const AnalyticsParams* parameters, bool) {
    // No service: the event is dropped, never an error.
    if (!analytics_)
        return;
    static const AnalyticsParams kNoParams;
    analytics_->Send(eventName, parameters ? *parameters : kNoParams);
}

void SDKInitializer::AddVariableListener(const engine::Component& owner,
                                         VariableListener listener) {
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    for (const auto& l : listeners_) {
        if (l.owner.get() == &owner)
            return;
    }
    listeners_.push_back({engine::Handle<const engine::Component>(&owner), std::move(listener)});
    if (variables_)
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
    const bool first = !variables_;
    variables_ = std::move(values);
    if (!first)
        return;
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
