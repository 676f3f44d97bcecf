#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/ControlLock.h"
#include "game/services/RewardedOffer.h"

namespace game {

class CrewView;

// The crew menu: hires one garage crew member per rewarded video, at most `maxAds` per opening
// of the menu; spending them locks hiring until the next day. Every hire raises the cash of
// missions and of the day's briefcase through "CrewMates", which their screens read.
class CrewController : public engine::Component {
public:
    static constexpr int Purchase = engine::Animator::StringToHash("Purchase");
    static constexpr float kCrewBonus = 0.2f;  // share per member, as the rewards count it

    // Authored.
    engine::Handle<CrewView> view;
    int maxAds = 2;

    // Run time.
    int crewMates = 0;
    int currentDay = 0;
    int currentAds = 0;
    bool waitNextDay = false;

    // Start: every sibling exists; subscribes to the bus and wires the buttons once.
    void Start() override;

    void OpenCrewMenu();
    void CloseCrewMenu();
    void OnHireTapped();

    // The bonus line for a crew: the multiplier in its shortest single-precision form, then
    // "X Cash" ("1.2X Cash").
    static std::string BonusText(int crew);

private:
    void SetUp();
    void Hire();
    void RefreshBonus();
    // True when some member is still locked.
    bool AnyLocked() const;
    void UpdateHireButton();

    RewardedOffer offer_;
    // The hire and back buttons, from the back tap until the menu opens again.
    engine::ControlLock closingLock_;
};

}  // namespace game
