/*
 * Brackets one rewarded ad: Begin shows it, stops game time and mutes the sound; Finish or Abort
 * restores both and empties the callback slots.
 */
#include "game/services/RewardedPlacement.h"

#include <utility>

#include "engine/base/Time.h"
#include "game/core/GameEvents.h"
#include "game/services/SDKInitializer.h"

namespace game {

RewardedPlacement::RewardedPlacement(std::string placement, AnalyticsParams params) {
    eventParams_.reserve(params.size() + 1);
    // The placement name goes first, ahead of the caller's own parameters.
    eventParams_.emplace_back("Placement", AnalyticsValue(std::move(placement)));
    for (auto& param : params)
        eventParams_.push_back(std::move(param));
}

bool RewardedPlacement::Begin(SDKInitializer& front, engine::Time& time) const {
    // A refused ad leaves time, sound and the callback slots untouched.
    if (!front.ShowRewardedAd())
        return false;
    front.SendAnalyticsEvent("RV Start", eventParams_, false);
    time.SetTimeScale(0.0f);
    GameEvents::Publish(GameEvents::MuteAll{});
    return true;
}

void RewardedPlacement::Finish(SDKInitializer& front, engine::Time& time) const {
    front.SendAnalyticsEvent("RV End", eventParams_, false);
    EmptySlots();
    time.SetTimeScale(1.0f);
    GameEvents::Publish(GameEvents::UnmuteAll{});
}

// Same clean-up as Finish, but without the "RV End" event.
void RewardedPlacement::Abort(engine::Time& time) const {
    EmptySlots();
    time.SetTimeScale(1.0f);
    GameEvents::Publish(GameEvents::UnmuteAll{});
}

// The slots are static, shared by every placement, so handlers left in them would carry over to
// the next ad.
void RewardedPlacement::EmptySlots() {
    SDKInitializer::OnRewardFailed.Clear();
    SDKInitializer::OnRewardDone.Clear();
    SDKInitializer::OnRewardedAdDismissed.Clear();
}

}  // namespace game
