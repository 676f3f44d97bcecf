#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/ControlLock.h"
#include "game/core/GameEvents.h"
#include "game/services/RewardedOffer.h"

namespace game {

class ExtraCashView;

// The briefcase of cash offered when a mission completes a day: three times the car's reward
// with the crew bonus, paid for a rewarded video, or left behind; home follows either way.
class ExtraCashController : public engine::Component {
public:
    static constexpr float kCrewBonus = 0.2f;  // share per crew member, as for the mission reward
    static constexpr std::int32_t kRewardMultiple = 3;
    static constexpr float kShowDelay = 0.75f;

    // Authored.
    engine::Handle<ExtraCashView> view;

    // Run time.
    int currDay = 0;  // the day the last DayCompleted finished
    int extraCash = 0;

    // Start: every sibling exists; subscribes to the bus and wires the buttons.
    void Start() override;

    // The briefcase for a car reward and a crew, in single precision as the mission reward.
    static int ComputeExtraCash(int crew, std::int32_t baseCash);

    void OnSetExtraCash(const GameEvents::SetExtraCashData& msg);
    void OnShowExtraCashView();
    void OnExtraCashTapped();
    void OnLoseItTapped();

private:
    void OnExtraCashDone();
    // The balance's low 32 bits, as the top bar counts; a stored text that is not a number
    // counts from 0, as the wallet does.
    std::int32_t StoredCash();

    engine::Task ShowAfter(float seconds);

    RewardedOffer offer_;
    // The offer's buttons, from the tap that leaves it until it is shown again.
    engine::ControlLock leavingLock_;
    // The briefcase was paid: it is paid once.
    bool paid_ = false;
};

}  // namespace game
