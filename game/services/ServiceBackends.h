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
    virtual void Send(const std::string& eventName, const AnalyticsParams& params) = 0;
};

// Tells the front how a video it asked for went, through the callbacks it was given.
struct RewardedVideoCallbacks {
    std::function<void()> displayed;
    std::function<void()> clicked;
    std::function<void(const Reward&)> rewarded;
    std::function<void(std::int32_t errorCode)> failed;
    std::function<void()> dismissed;
};

class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;
    virtual bool IsReady() const = 0;
    virtual void Show(const std::string& adUnitId, RewardedVideoCallbacks callbacks) = 0;
};

class RatingService {
public:
    virtual ~RatingService() = default;
    virtual void RequestPrompt() = 0;
};

}  // namespace game
