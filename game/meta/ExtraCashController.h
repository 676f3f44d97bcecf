#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "game/core/GameEvents.h"
#include "game/services/RewardedPlacement.h"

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
    void OnExtraCashFailed();
    void OnExtraCashDismissed();
    // Empties the slots, and gives time and sound back unless a dismissal already did.
    void EndVideo();
    // The balance's low 32 bits, as the top bar counts; a stored text that is not a number
    // counts from 0, as the wallet does.
    std::int32_t StoredCash();

    engine::Task ShowAfter(float seconds);

    // The last video asked for; its parameters carry the day.
    std::optional<RewardedPlacement> placement_;
    // A video is on screen: time is stopped and sound muted.
    bool videoShowing_ = false;
    // Its reward has not come yet; it may still come after the video was dismissed.
    bool rewardPending_ = false;
};

}  // namespace game
