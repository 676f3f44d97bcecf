#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "game/services/ServiceBackends.h"

namespace game {

// A rewarded-video service that plays a scripted outcome when told to: for tests, the autoplay
// player and runs with no real video. Show only takes the callbacks; Finish plays the outcome,
// so the caller decides how long the "video" lasts (the front's caller has set its slots by then).
class ScriptedRewardedVideo : public RewardedVideoService {
public:
    enum class Outcome {
        PaidThenDismissed,
        DismissedThenPaid,
        FailedToDisplay,
        DismissedWithoutReward,
    };

    bool ready = true;
    // Outcomes of the next videos in order; once empty, every video ends with `defaultOutcome`.
    std::deque<Outcome> script;
    Outcome defaultOutcome = Outcome::PaidThenDismissed;
    std::int32_t errorCode = 1;
    Reward reward{"reward", 1};

    bool IsReady() const override { return ready && !showing_; }
    void Show(const std::string& adUnitId, RewardedVideoCallbacks callbacks) override;

    bool IsShowing() const { return showing_; }
    int Shows() const { return shows_; }
    const std::string& LastAdUnit() const { return adUnit_; }
    // Plays the outcome of the video on screen; nothing when none is.
    void Finish();
    // The player taps the video on screen.
    void Click();

private:
    RewardedVideoCallbacks callbacks_;
    Outcome outcome_ = Outcome::PaidThenDismissed;
    std::string adUnit_;
    bool showing_ = false;
    int shows_ = 0;
};

}  // namespace game
