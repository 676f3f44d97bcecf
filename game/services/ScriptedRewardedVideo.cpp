/*
 * Stands in for a real video service by keeping the callbacks of each shown video in a list, in
 * show order, so an earlier video can still report after a later one starts. Show fixes the
 * outcome and Finish plays it through Pay, Dismiss and Fail, which can also be called directly.
 */
#include "game/services/ScriptedRewardedVideo.h"

#include <utility>

namespace game {

void ScriptedRewardedVideo::Show(const std::string& adUnitId, RewardedVideoCallbacks callbacks) {
    adUnit_ = adUnitId;
    Outcome outcome = defaultOutcome;
    if (!script.empty()) {
        outcome = script.front();
        script.pop_front();
    }
    videos_.push_back({std::move(callbacks), outcome});
    showing_ = true;
    if (outcome != Outcome::FailedToDisplay && videos_.back().callbacks.displayed) {
        const auto displayed = videos_.back().callbacks.displayed;
        displayed();
    }
}

// After three shows, -1 gives video 2 and 3 gives null; before the first show, -1 gives null too.
// The pointer holds only until the next Show.
ScriptedRewardedVideo::Video* ScriptedRewardedVideo::At(int video) {
    if (video < 0)
        video = static_cast<int>(videos_.size()) - 1;
    if (video < 0 || video >= static_cast<int>(videos_.size()))
        return nullptr;
    return &videos_[static_cast<std::size_t>(video)];
}

void ScriptedRewardedVideo::OffScreen(int video) {
    const int last = static_cast<int>(videos_.size()) - 1;
    // Only the newest video can be on screen: with two shown, dismissing video 0 leaves video 1
    // showing.
    if (video < 0 || video == last)
        showing_ = false;
}

void ScriptedRewardedVideo::Click() {
    Video* v = At(-1);
    if (showing_ && v && v->outcome != Outcome::FailedToDisplay && v->callbacks.clicked) {
        const auto clicked = v->callbacks.clicked;
        clicked();
    }
}

// The handlers may show the next video, which moves the list: each call works from a copy.
void ScriptedRewardedVideo::Pay(int video) {
    if (Video* v = At(video); v && v->callbacks.rewarded) {
        const auto rewarded = v->callbacks.rewarded;
        rewarded(reward);
    }
}

void ScriptedRewardedVideo::Dismiss(int video) {
    Video* v = At(video);
    if (!v)
        return;
    // Cleared before the handler runs, so the handler can show the next video at once.
    OffScreen(video);
    if (v->callbacks.dismissed) {
        const auto dismissed = v->callbacks.dismissed;
        dismissed();
    }
}

void ScriptedRewardedVideo::Fail(int video) {
    Video* v = At(video);
    if (!v)
        return;
    OffScreen(video);
    if (v->callbacks.failed) {
        const auto failed = v->callbacks.failed;
        failed(errorCode);
    }
}

void ScriptedRewardedVideo::Finish() {
    if (!showing_)
        return;
    // The index is taken once, since -1 could change meaning midway: if the reward handler of
    // video 0 shows video 1, Dismiss must still go to video 0.
    const int video = static_cast<int>(videos_.size()) - 1;
    showing_ = false;
    switch (videos_.back().outcome) {
        case Outcome::PaidThenDismissed:
            Pay(video);
            Dismiss(video);
            break;
        case Outcome::DismissedThenPaid:
            Dismiss(video);
            Pay(video);
            break;
        case Outcome::FailedToDisplay:
            Fail(video);
            break;
        case Outcome::DismissedWithoutReward:
            Dismiss(video);
            break;
    }
}

}  // namespace game
