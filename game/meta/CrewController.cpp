#include "game/meta/CrewController.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/core/Vibrations.h"
#include "game/meta/CrewMember.h"
#include "game/meta/CrewView.h"
#include "game/services/RewardedPlacement.h"
#include "game/services/SDKInitializer.h"

namespace game {

namespace {

constexpr const char* kPlacement = "CrewUpgrade";

RewardedPlacement Placement(int crew) {
    return RewardedPlacement(kPlacement,
                             {{"CrewMemberAmount", AnalyticsValue(std::int64_t{crew})}});
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool value) {
    if (go)
        go->SetActive(value);
}

// The fewest digits that read back as the same float: 1, 1.2, 1.6 rather than 1.60000002.
// (Floating-point std::to_chars is missing from some of the standard libraries we build with.)
std::string ShortestFloat(float value) {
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
    GameEvents::Receive<GameEvents::OpenCrewMenu>()->TakeUntilDestroy(*this).Subscribe(
        [this] { OpenCrewMenu(); });
    if (!view)
        return;
    if (view->hireCrewBtn) {
        view->hireCrewBtn->onClick.RemoveAllListeners();
        view->hireCrewBtn->onClick.AddListener([this] { OnHireTapped(); });
    }
    if (view->backBtn) {
        view->backBtn->onClick.RemoveAllListeners();
        view->backBtn->onClick.AddListener([this] { CloseCrewMenu(); });
    }
}

std::string CrewController::BonusText(int crew) {
    const float bonus = static_cast<float>(crew) * kCrewBonus;
    return ShortestFloat(bonus + 1.0f) + "X Cash";
}

void CrewController::OpenCrewMenu() {
    if (view)
        view->Show();
    // The night fog would swallow the figures at the back of the garage.
    engine().render.settings.fog = false;
    SetUp();
}

void CrewController::CloseCrewMenu() {
    GameEvents::Publish(GameEvents::ShowHomeView{});
    if (view)
        view->Hide();
    engine().render.settings.fog = true;
}

void CrewController::SetUp() {
    engine::PrefsStore& prefs = engine().prefs();
    currentAds = maxAds;
    currentDay = ReadPref(prefs, PrefKeys::CurrentDay);
    waitNextDay = ReadPref(prefs, PrefKeys::WaitNextDay) == currentDay;
    if (view) {
        if (view->hireCrewBtn)
            view->hireCrewBtn->gameObject().SetActive(!waitNextDay);
        SetActive(view->nextDayImg, waitNextDay);
        if (view->dayTxt)
            view->dayTxt->text = "Available day " + std::to_string(currentDay + 1);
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
    // A second tap while a video plays (or with nobody left to hire) asks for nothing.
    if (videoShowing_ || !AnyLocked())
        return;
    SDKInitializer* front = SDKInitializer::Instance();
    if (!front || !Placement(crewMates).Begin(*front, engine().time))
        return;
    videoShowing_ = true;
    rewardPending_ = true;
    // The slots outlive this scene; a late callback must not reach a menu that is gone.
    engine::Handle<CrewController> self(this);
    RewardedPlacement::EmptySlots();
    SDKInitializer::OnRewardDone.Assign([self](const std::string&, const Reward&) {
        if (self)
            self->OnVideoDone();
    });
    SDKInitializer::OnRewardFailed.Assign([self](const std::string&, std::int32_t) {
        if (self)
            self->OnVideoFailed();
    });
    SDKInitializer::OnRewardedAdDismissed.Assign([self](const std::string&) {
        if (self)
            self->OnVideoDismissed();
    });
    // Under the video the menu must not hire again or close.
    if (view) {
        if (view->hireCrewBtn)
            view->hireCrewBtn->SetInteractable(false);
        if (view->backBtn)
            view->backBtn->SetInteractable(false);
    }
}

void CrewController::OnVideoDone() {
    if (!rewardPending_)
        return;
    rewardPending_ = false;
    Vibrations::SuccessVibration(engine());
    Hire();
    if (SDKInitializer* front = SDKInitializer::Instance())
        front->SendAnalyticsEvent("RV End", Placement(crewMates).EventParams(), false);
    FinishVideo();
}

void CrewController::OnVideoFailed() {
    rewardPending_ = false;
    FinishVideo();
}

void CrewController::OnVideoDismissed() {
    if (!videoShowing_)
        return;
    // The reward may still come after the dismissal: the done handler keeps its slot until it
    // does or the next video takes the slots. Everything else ends here.
    videoShowing_ = false;
    SDKInitializer::OnRewardFailed.Clear();
    SDKInitializer::OnRewardedAdDismissed.Clear();
    engine().time.SetTimeScale(1.0f);
    GameEvents::Publish(GameEvents::UnmuteAll{});
    UpdateHireButton();
    if (view && view->backBtn)
        view->backBtn->SetInteractable(true);
}

void CrewController::FinishVideo() {
    const bool wasShowing = videoShowing_;
    videoShowing_ = false;
    RewardedPlacement::EmptySlots();
    // After a dismissal time and sound were already given back.
    if (wasShowing) {
        engine().time.SetTimeScale(1.0f);
        GameEvents::Publish(GameEvents::UnmuteAll{});
    }
    UpdateHireButton();
    if (view && view->backBtn)
        view->backBtn->SetInteractable(true);
}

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
    if (crewMates < std::numeric_limits<int>::max())
        ++crewMates;
    WritePref(engine().prefs(), PrefKeys::CrewMates, crewMates);
    --currentAds;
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
    const int pick = engine().random.Range(0, static_cast<int>(locked.size()));
    locked[static_cast<std::size_t>(pick)]->UnlockMember();
    UpdateHireButton();
}

void CrewController::RefreshBonus() {
    if (view && view->bonusTxt)
        view->bonusTxt->text = BonusText(crewMates);
}

bool CrewController::AnyLocked() const {
    if (!view)
        return false;
    for (const auto& member : view->members) {
        if (member && !member->isUnlocked)
            return true;
    }
    return false;
}

void CrewController::UpdateHireButton() {
    if (view && view->hireCrewBtn)
        view->hireCrewBtn->SetInteractable(AnyLocked() && !videoShowing_);
}

}  // namespace game
