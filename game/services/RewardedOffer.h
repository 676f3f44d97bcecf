#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/ControlLock.h"
#include "game/services/ServiceBackends.h"

namespace engine {
class Selectable;
class Time;
}  // namespace engine

namespace game {

// A screen's rewarded-video offer: the whole contract every video button follows, written once.
// The screen owns one RewardedOffer (for all of its placements) and, at each tap on a video
// button, hands Show the game's clock and an Ask: the placement's name and parameters, the buttons
// to hold inert, what the reward grants and what to do when the video ends without it.
//
// Show:
//   - no video ready (or no services front, or one of this offer's videos still on screen):
//     false, and nothing was sent, changed or called;
//   - otherwise true: "RV Start" went out with "Placement" and the parameters, the time scale is
//     0, MuteAll was published, the Ask's buttons are held inert, and this offer's handlers are
//     in the front's failed, done and dismissed slots.
// Then, for that video, whatever order its callbacks come in:
//   - reward (before or after its dismissal): "RV End" with the same parameters (or the Ask's
//     endParams, formed after the grant), time scale 1 and UnmuteAll if the video was still on
//     screen, the buttons let go, then `grant` runs. Exactly once per video that paid;
//   - dismissed before its reward: time scale 1, UnmuteAll, the buttons let go, `closed` runs.
//     The video's reward may still come afterwards and then grants as above, even when the
//     player tapped this or another offer meanwhile: each video's reward goes to the Ask that
//     started it (the front numbers its videos), never to a later one;
//   - failed: as dismissed, and nothing more will be paid for it.
// Calls that do not belong to one of this offer's videos (another screen's, a second reward of
// a video already paid, a slot invoked by hand) are ignored.
//
// Slots: an offer takes out only the handlers it put in (never empties a slot another offer's
// late reward still waits in) and removes them once none of its videos is unsettled. Destroying
// the offer (with its screen) takes its handlers out and lets its buttons go: a late reward for
// a screen that is gone is not paid, and nothing calls into it.
//
// The video service must report a video's outcome after Show returned (RewardedVideoService).
// Everything runs on the main thread.
class RewardedOffer {
public:
    struct Ask {
        // The "Placement" parameter, and the further parameters of "RV Start" and "RV End".
        std::string placement;
        AnalyticsParams params;
        // Held inert from the start of the video until it ends one way or another.
        std::vector<engine::Handle<engine::Selectable>> inert;
        // The reward: runs once if and only if this video pays.
        std::function<void()> grant;
        // The video ended without paying (failed, or closed before its reward); the buttons are
        // live again. May be empty.
        std::function<void()> closed;
        // When set, "RV End" is sent after the grant with these further parameters instead of
        // those of "RV Start" (the crew counts the member just hired).
        std::function<AnalyticsParams()> endParams;
    };

    RewardedOffer();
    ~RewardedOffer();
    RewardedOffer(const RewardedOffer&) = delete;
    RewardedOffer& operator=(const RewardedOffer&) = delete;

    // `time` is the clock whose scale the video stops; it outlives the screens.
    bool Show(engine::Time& time, Ask ask);

    // One of this offer's videos is on screen (time stopped, sound muted, buttons inert).
    bool Showing() const;
    // Videos asked for whose reward may still come: on screen, or closed without their reward.
    int Unsettled() const;

    // "Placement" first, then the further parameters: what "RV Start" and "RV End" carry.
    static AnalyticsParams EventParams(const std::string& placement, const AnalyticsParams& params);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace game
