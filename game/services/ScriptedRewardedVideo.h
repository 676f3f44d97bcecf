#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/services/ServiceBackends.h"

namespace game {

// A rewarded-video service that plays a scripted outcome when told to: for tests, the autoplay
// player and runs with no real video. Show only takes the callbacks; Finish plays the outcome,
// so the caller decides how long the "video" lasts (the front's caller has set its slots by then).
// Tests that need the callbacks of one video apart, or a late reward after the next video
// started, drive them one by one with Pay, Dismiss and Fail.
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
    int Shows() const { return static_cast<int>(videos_.size()); }
    const std::string& LastAdUnit() const { return adUnit_; }
    // Plays the outcome of the video on screen; nothing when none is.
    void Finish();
    // The player taps the video on screen.
    void Click();

    // One callback of a video shown earlier: `video` counts the shows from 0, -1 is the last.
    // Dismiss and Fail take the video off the screen; Pay may come before or after.
    void Pay(int video = -1);
    void Dismiss(int video = -1);
    void Fail(int video = -1);

private:
    struct Video {
        RewardedVideoCallbacks callbacks;
        Outcome outcome;
    };
    Video* At(int video);
    void OffScreen(int video);

    std::vector<Video> videos_;
    std::string adUnit_;
    bool showing_ = false;
};

}  // namespace game
