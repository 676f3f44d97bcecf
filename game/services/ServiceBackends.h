#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// A value of an analytics parameter: integers, flags and texts stay what they are.
using AnalyticsValue = std::variant<std::int64_t, bool, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// The reward record handed to OnRewardDone; the game never reads it, receiving it is the reward.
struct Reward {
    std::string label;
    std::int32_t amount = 0;
};

// What the services front talks to. Each is optional: without one, the front answers as a
// device without that service would (no video, events dropped, no variables).
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Starts the service; `done` follows once, now or in a later frame, telling whether it
    // started. Events go to Send only after a successful start.
    virtual void Initialize(std::function<void(bool ok)> done) { done(true); }
    virtual void Send(const std::string& eventName, const AnalyticsParams& params) = 0;
};

// The ad service's answer to whether this player must be asked for consent.
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };

// Tells the front how a video it asked for went, through the callbacks it was given.
struct RewardedVideoCallbacks {
    std::function<void()> displayed;
    std::function<void()> clicked;
    std::function<void(const Reward&)> rewarded;
    std::function<void(std::int32_t errorCode)> failed;
    std::function<void()> dismissed;
};

// The ad service: rewarded videos, the remote variables that come with it and the
// consent-dialog answer. Its callbacks may come in the same call or in a later frame, always on
// the main thread; a service whose videos are always there keeps the defaults.
class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;
    // Starts the service; `done` follows once, now or later.
    virtual void Initialize(std::function<void()> done) { done(); }
    // Known once initialised.
    virtual ConsentDialogState ConsentDialog() const { return ConsentDialogState::Unknown; }
    // Loads a video for `adUnitId`; `done` tells whether one is now ready.
    virtual void Load(const std::string& /*adUnitId*/, std::function<void(bool loaded)> done) {
        done(true);
    }
    // A loaded video waits to be shown.
    virtual bool IsReady() const = 0;
    // Shows the loaded video; its outcome comes through `callbacks`, never during this call.
    virtual void Show(const std::string& adUnitId, RewardedVideoCallbacks callbacks) = 0;
};

// The values of the remote variables, known once the ad service is initialised.
class RemoteVariableService {
public:
    virtual ~RemoteVariableService() = default;
    virtual std::map<std::string, std::string> Values() const = 0;
};

class RatingService {
public:
    virtual ~RatingService() = default;
    virtual void RequestPrompt() = 0;
};

}  // namespace game
