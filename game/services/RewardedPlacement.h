#pragma once

#include <string>

#include "game/services/ServiceBackends.h"

namespace engine {
class Time;
}

namespace game {

class SDKInitializer;

// The steps every screen takes when it offers a rewarded video. The screen puts its own
// handlers into the slots between Begin and the outcome (emptying or combining as it needs) and
// makes its buttons inert; its done handler calls Finish then grants, its failed or dismissed
// handler calls Abort then makes the buttons live again.
class RewardedPlacement {
public:
    // `placement` is the "Placement" parameter; `params` the placement's further parameters.
    RewardedPlacement(std::string placement, AnalyticsParams params);

    // False when no video was ready: nothing was sent and nothing changed. True: "RV Start" was
    // sent, the time scale is 0 and MuteAll was published.
    bool Begin(SDKInitializer& front, engine::Time& time) const;
    // The reward arrived: "RV End", empty slots, time scale 1, UnmuteAll. The caller grants.
    void Finish(SDKInitializer& front, engine::Time& time) const;
    // The video failed or was closed without reward: empty slots, time scale 1, UnmuteAll.
    void Abort(engine::Time& time) const;

    // Empties the slots screens fill: failed, done and dismissed.
    static void EmptySlots();

    // "Placement" first, then the further parameters: what "RV Start" and "RV End" carry.
    const AnalyticsParams& EventParams() const { return eventParams_; }

private:
    AnalyticsParams eventParams_;
};

}  // namespace game
