/*
 * Runs the crew menu, where a rewarded offer pays for each hire. Opening reloads the day and the
 * crew size from the preferences; a tap on the hire button makes the offer, and its grant calls
 * Hire, which saves the new size, unlocks a random member and refreshes the texts and the button.
 * Hire works on the counters that SetUp loaded, so the menu must have been opened first.
 */
#include "game/meta/CrewController.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/core/Vibrations.h"
#include "game/meta/CrewMember.h"
#include "game/meta/CrewView.h"

namespace game {

namespace {

constexpr const char* kPlacement = "CrewUpgrade";

AnalyticsParams Params(int crew) {
    return {{"CrewMemberAmount", AnalyticsValue(std::int64_t{crew})}};
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool value) {
    if (go)
        go->SetActive(value);
}

// The fewest digits that read back as the same float: 1, 1.2, 1.6 rather than 1.60000002.
// (Floating-point std::to_chars is missing from some of the standard libraries we build with.)
std::string ShortestFloat(float value) {
    // Nine significant digits are enough for any finite float to survive the round trip, so the
    // last pass is a sure fallback. For 1.2f one digit prints "1", which reads back differently;
    // two print "1.2" and the loop stops.
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value)
            break;
    }
    return buffer;
}

}  // namespace

void CrewController::Start() {
    GameEvents::Subscribe<GameEvents::OpenCrewMenu>(*this, [this] { OpenCrewMenu(); });
    if (!view)
        return;
    if (view->hireCrewBtn) {
        // Earlier listeners are dropped so that one tap asks for one offer.
        view->hireCrewBtn->onClick.RemoveAllListeners();
        view->hireCrewBtn->onClick.AddListener([this] { OnHireTapped(); });
    }
    if (view->backBtn) {
        view->backBtn->onClick.RemoveAllListeners();
        view->backBtn->onClick.AddListener([this] { CloseCrewMenu(); });
    }
    closingLock_.SetControls({view->hireCrewBtn, view->backBtn});
}

// The bonus is added to a base of 1, so an empty crew reads "1X Cash".
std::string CrewController::BonusText(int crew) {
    const float bonus = static_cast<float>(crew) * kCrewBonus;
    return ShortestFloat(bonus + 1.0f) + "X Cash";
}

void CrewController::OpenCrewMenu() {
    closingLock_.Release();
    if (view)
        view->Show();
    // The night fog would swallow the figures at the back of the garage.
    engine().render.settings.fog = false;
    SetUp();
}

void CrewController::CloseCrewMenu() {
    closingLock_.Hold();
    GameEvents::Publish(GameEvents::ShowHomeView{});
    if (view)
        view->Hide();
    // Sets the fog on outright; the value it had before the menu opened is not restored.
    engine().render.settings.fog = true;
}

void CrewController::SetUp() {
    engine::PrefsStore& prefs = engine().prefs();
    currentAds = maxAds;
    currentDay = ReadPref(prefs, PrefKeys::CurrentDay);
    // The preference holds the day on which the hires ran out. A stored 4 blocks hiring while the
    // current day is 4 and no longer matches on day 5.
    waitNextDay = ReadPref(prefs, PrefKeys::WaitNextDay) == currentDay;
    if (view) {
        if (view->hireCrewBtn)
            view->hireCrewBtn->gameObject().SetActive(!waitNextDay);
        SetActive(view->nextDayImg, waitNextDay);
        // Widened before the addition, so the largest int cannot overflow.
        if (view->dayTxt)
            view->dayTxt->text = "Available day " + std::to_string(std::int64_t{currentDay} + 1);
    }
    crewMates = ReadPref(prefs, PrefKeys::CrewMates);
    if (crewMates < 0) {
        // The rewards count such a crew as none; the menu says the same and the file keeps it
        // until the next hire.
        engine().log.Error("crew: preference " + std::string(PrefKeys::CrewMates.name) +
                           " is negative (" + std::to_string(crewMates) + "); counting no crew");
        crewMates = 0;
    }
    UpdateHireButton();
    RefreshBonus();
}

void CrewController::OnHireTapped() {
    Vibrations::MediumVibration(engine());
    // With nobody left to hire there is nothing to ask a video for.
    if (!AnyLocked())
        return;
    RewardedOffer::Ask ask;
    ask.placement = kPlacement;
    // Taken before the hire: with 3 members hired this says 3, while `endParams` is evaluated
    // later and says 4 after a grant.
    ask.params = Params(crewMates);
    if (view)
        ask.inert = {view->hireCrewBtn, view->backBtn};
    ask.grant = [this] {
        Vibrations::SuccessVibration(engine());
        Hire();
    };
    // The hire counts itself in "RV End".
    ask.endParams = [this] { return Params(crewMates); };
    offer_.Show(engine().time, std::move(ask));
}

// Gathers the candidates before changing anything, so a grant with nobody left returns with the
// count and the preferences untouched.
void CrewController::Hire() {
    std::vector<CrewMember*> locked;
    if (view) {
        for (const auto& member : view->members) {
            if (member && !member->isUnlocked)
                locked.push_back(member.get());
        }
    }
    if (locked.empty()) {
        engine().log.Error("crew: a hire was paid with every member already hired");
        return;
    }
    // Stays at the largest int, since signed overflow is undefined.
    if (crewMates < std::numeric_limits<int>::max())
        ++crewMates;
    WritePref(engine().prefs(), PrefKeys::CrewMates, crewMates);
    --currentAds;
    // The last hire of the day swaps the button for the next-day image and stores the day, which
    // SetUp compares on the next opening.
    if (currentAds <= 0) {
        if (view) {
            if (view->hireCrewBtn)
                view->hireCrewBtn->gameObject().SetActive(false);
            SetActive(view->nextDayImg, true);
        }
        WritePref(engine().prefs(), PrefKeys::WaitNextDay, currentDay);
    }
    if (view && view->anim)
        view->anim->SetTrigger(Purchase);
    RefreshBonus();
    // Relies on the upper bound being exclusive: 3 candidates need a pick from 0 to 2.
    const int pick = engine().random.Range(0, static_cast<int>(locked.size()));
    locked[static_cast<std::size_t>(pick)]->UnlockMember();
    // Has to follow UnlockMember, because AnyLocked reads the members' `isUnlocked`; after the
    // final hire the button goes inert.
    UpdateHireButton();
}

void CrewController::RefreshBonus() {
    if (view && view->bonusTxt)
        view->bonusTxt->text = BonusText(crewMates);
}

// Without a view there are no members to hire, so the answer is false and a tap asks for no offer.
bool CrewController::AnyLocked() const {
    if (!view)
        return false;
    for (const auto& member : view->members) {
        if (member && !member->isUnlocked)
            return true;
    }
    return false;
}

// Governs only whether the button reacts; the daily limit hides the whole button object instead.
void CrewController::UpdateHireButton() {
    if (view && view->hireCrewBtn)
        view->hireCrewBtn->SetInteractable(AnyLocked());
}

}  // namespace game
