/*
 * Stands in for a video by splitting it into two calls. Show picks the outcome, from the front of
 * the script or else the default, and reports the display; Finish later reports the rest through
 * the stored callbacks.
 */
#include "game/services/ScriptedRewardedVideo.h"

#include <utility>

namespace game {

void ScriptedRewardedVideo::Show(const std::string& adUnitId, RewardedVideoCallbacks callbacks) {
    adUnit_ = adUnitId;
    callbacks_ = std::move(callbacks);
    if (script.empty()) {
        outcome_ = defaultOutcome;
    } else {
        outcome_ = script.front();
        script.pop_front();
    }
    showing_ = true;
    ++shows_;
    // A video due to fail still counts as showing and in shows_, but stays silent until Finish
    // reports the error.
    if (outcome_ != Outcome::FailedToDisplay && callbacks_.displayed)
        callbacks_.displayed();
}

void ScriptedRewardedVideo::Click() {
    if (showing_ && outcome_ != Outcome::FailedToDisplay && callbacks_.clicked)
        callbacks_.clicked();
}

void ScriptedRewardedVideo::Finish() {
    if (!showing_)
        return;
    // Cleared before the handlers run, so IsReady can be true inside them and a Show made there is
    // not undone afterwards.
    showing_ = false;
    // The handlers may show the next video: play from a copy.
    const RewardedVideoCallbacks c = std::move(callbacks_);
    callbacks_ = {};
    auto call = [](const auto& fn, auto... args) {
        if (fn)
            fn(args...);
    };
    switch (outcome_) {
        case Outcome::PaidThenDismissed:
            call(c.rewarded, reward);
            call(c.dismissed);
            break;
        case Outcome::DismissedThenPaid:
            call(c.dismissed);
            call(c.rewarded, reward);
            break;
        case Outcome::FailedToDisplay:
            call(c.failed, errorCode);
            break;
        case Outcome::DismissedWithoutReward:
            call(c.dismissed);
            break;
    }
}

}  // namespace game
