#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/services/ServiceBackends.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

// The rating service: a small "Enjoying Joyride?" dialog with a rate and a later button. A
// request shows it only when its conditions hold: at least a second since the app started, not
// within 48 hours of a "later", never again after a rating (the store is not reachable from
// here, so a rating is only remembered). Its memory is its own, not a game preference: the app
// loads it and is told of every change.
class RatingPrompt : public engine::Component, public RatingService {
public:
    static constexpr float kDelayAfterLaunch = 1;
    static constexpr std::int64_t kCooldownSeconds = 172800;

    struct State {
        std::optional<std::int64_t> laterAt;  // wall-clock seconds of the last "later"
        bool rated = false;
        friend bool operator==(const State&, const State&) = default;
    };

    // Authored.
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::Button> rateButton;
    engine::Handle<engine::Button> laterButton;

    State state;
    // Told of every change of `state`.
    std::function<void(const State&)> save;
    // Wall clock, seconds since 1970 UTC; tests set their own.
    std::function<std::int64_t()> clock;

    void Awake() override;

    void RequestPrompt() override;
    // The conditions of a request hold now.
    bool ConditionsMet() const;
    bool IsShowing() const;

    void OnRateTapped();
    void OnLaterTapped();

private:
    std::int64_t Now() const;
    void Hide();
};

}  // namespace game
