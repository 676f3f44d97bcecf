/*
 * Runs the mission brief from opening to hand-over. Init wires the buttons and must come before
 * GetLevel, which resets the per-brief state, publishes the selected car and schedules either the
 * car card or the VIP panel. Taking the card or earning the video's reward leads to StartClosing,
 * while declining the VIP job falls back to the card and the regular car. The flags closing_,
 * vipDeclined_ and vipGranted_ settle what a late tap or a late reward may still do. CloseSequence
 * then hides the view and publishes MissionBriefClosed.
 */
#include "game/meta/MissionBriefController.h"

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LevelGroupConfig.h"
#include "game/core/MusicManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/Vibrations.h"
#include "game/meta/MissionBriefCarOptionView.h"
#include "game/meta/MissionBriefView.h"
#include "game/meta/VIPView.h"
#include "game/services/SDKInitializer.h"

namespace game {

namespace {
constexpr const char* kPlacement = "VIPClient";
constexpr int kMissionChosenClip = 0;

void SetActive(const engine::Handle<engine::GameObject>& go, bool value) {
    if (go)
        go->SetActive(value);
}
}  // namespace

// The stored preference is read first because the VIP buttons get their listeners only when it is
// 1. Old listeners are removed before adding, so a tap runs one handler even if the buttons were
// wired before.
void MissionBriefController::Init(const LevelGroupConfig* config) {
    levelGroupConfig = config;
    showVIP = ReadPref(engine().prefs(), PrefKeys::ShowVIP) == 1;
    GameEvents::Subscribe<GameEvents::EnableVIP>(*this, &MissionBriefController::OnEnableVIP);
    if (showVIP && vipView) {
        if (vipView->takeJobBtn) {
            vipView->takeJobBtn->onClick.RemoveAllListeners();
            vipView->takeJobBtn->onClick.AddListener([this] { OnVIPJobTapped(); });
        }
        if (vipView->noThanksBtn) {
            vipView->noThanksBtn->onClick.RemoveAllListeners();
            vipView->noThanksBtn->onClick.AddListener([this] { OnVIPClosed(); });
        }
    }
    if (view && view->car && view->car->takeCar) {
        view->car->takeCar->onClick.RemoveAllListeners();
        view->car->takeCar->onClick.AddListener([this] { OnTakeCar(); });
    }
    // Both panels' buttons go into one lock, so a single Hold in StartClosing deadens the card and
    // the VIP panel together.
    std::vector<engine::Handle<engine::Selectable>> buttons;
    if (view && view->car)
        buttons.emplace_back(view->car->takeCar);
    if (vipView) {
        buttons.emplace_back(vipView->takeJobBtn);
        buttons.emplace_back(vipView->noThanksBtn);
    }
    closingLock_.SetControls(std::move(buttons));
}

void MissionBriefController::Start() {
    if (view)
        view->SetBlur(0);
}

void MissionBriefController::Update() {
    if (view)
        view->FollowGuide();
}

// Needs the config from Init, which is dereferenced without a check. The flags and the lock are
// reset before anything is shown, since the previous brief left closing_ set and its buttons held.
void MissionBriefController::GetLevel(int mission) {
    engine().render.quality.SetShadows(engine::ShadowQuality::Disable);
    missionNum = mission;
    missionData = levelGroupConfig->GetMission(mission);
    closing_ = false;
    vipDeclined_ = false;
    vipGranted_ = false;
    closingLock_.Release();
    // A VIP video that paid after the last brief had already closed with the regular car.
    engine::PrefsStore& prefs = engine().prefs();
    // Read and cleared in one go, so a kept VIP job is spent on exactly one brief.
    const bool vipEarned = ReadPref(prefs, PrefKeys::VIPEarned) == 1;
    if (vipEarned)
        WritePref(prefs, PrefKeys::VIPEarned, 0);

    textIndex = 0;
    // A message cycle left from an earlier opening would go on advancing the textIndex just reset.
    StopCoroutine(messagesTask_);
    if (view && !missionData.startTexts.empty())
        view->SetMessage(missionData.startTexts[0]);
    if (view)
        view->Show();
    // Only one blur may run at a time, as two would write different values to the same view in the
    // same frame.
    StopCoroutine(blurTask_);
    blurTask_ = StartCoroutine(Blur(0, blurValue), "MissionBrief.Blur");

    if (vipEarned) {
        // Paid for already: no offer, the card is the VIP car's.
        SetShowVIP(false);
        FillCard(missionData.car2);
        SelectCar(missionData.car2);
        StartCoroutine(ShowCardAfterDelay(), "MissionBrief.ShowCard");
        return;
    }
    // The card gets car1 even while the VIP offer is pending, because it is what appears after a
    // decline. The selection is already car2 then, so a paid video can close the brief without
    // selecting again.
    FillCard(missionData.car1);
    SelectCar(showVIP ? missionData.car2 : missionData.car1);
    if (vipView && vipView->cashTxt)
        vipView->cashTxt->text = "+" + std::to_string(missionData.car2.carReward);

    if (showVIP)
        StartCoroutine(ShowVIPAfterDelay(), "MissionBrief.ShowVIP");
    else
        StartCoroutine(ShowCardAfterDelay(), "MissionBrief.ShowCard");
}

void MissionBriefController::ReloadGame() {
    StartCoroutine(LoadGameScene(), "MissionBrief.ReloadGame");
}

void MissionBriefController::GoToStreet() {
    StartCoroutine(LoadGameScene(), "MissionBrief.GoToStreet");
}

void MissionBriefController::OnEnableVIP(const GameEvents::EnableVIP&) {
    SetShowVIP(true);
}

// Publishes no car: the selection was made by GetLevel or by OnVIPClosed. The closing_ test keeps
// a second tap from starting another close sequence.
void MissionBriefController::OnTakeCar() {
    if (closing_)
        return;
    if (musicManager)
        musicManager->PlayUI(kMissionChosenClip);
    Vibrations::MediumVibration(engine());
    StartClosing();
}

// The flag is set before the coroutine starts, so a tap or reward arriving during the closing
// animation already sees the car as decided.
void MissionBriefController::StartClosing() {
    closing_ = true;
    closingLock_.Hold();
    StartCoroutine(CloseSequence(), "MissionBrief.Close");
}

// The loop goes on after a match so that the remaining drawings are switched off, and `drawn` lets
// only the first of two equal names show. With three paints, index 2 uses the third, while 3 or -1
// falls back to the first.
void MissionBriefController::ShowCarDrawing(MissionBriefCarOptionView& card, const CarData& data) {
    bool drawn = false;
    for (const MissionBriefCarOptionView::CarDrawing& d : card.carDrawings) {
        const bool mine = !drawn && data.car && d.templateName == data.car->name && d.root;
        if (d.root)
            d.root->SetActive(mine);
        if (!mine)
            continue;
        drawn = true;
        if (d.paints.empty())
            continue;
        // The mission's colour, or the model's first for an index it does not have.
        const std::size_t index =
            data.carColorIndex >= 0 &&
                    static_cast<std::size_t>(data.carColorIndex) < d.paints.size()
                ? static_cast<std::size_t>(data.carColorIndex)
                : 0;
        for (const auto& part : d.paintParts) {
            if (part)
                part->color = d.paints[index];
        }
    }
    if (card.carIcon)
        card.carIcon->gameObject().SetActive(!drawn);
}

// Works for either car of the mission. Without details the name is empty and no badge shows, but
// the price and the drawing are still filled in.
void MissionBriefController::FillCard(const CarData& data) {
    if (!view || !view->car)
        return;
    MissionBriefCarOptionView& card = *view->car;
    const CarDetails* details = nullptr;
    if (carDetails && data.car) {
        auto it = carDetails->find(data.car->name);
        if (it != carDetails->end())
            details = &it->second;
    }
    if (!details) {
        engine().log.Error("mission brief: no car details for the mission's car1 template " +
                           (data.car ? data.car->name : std::string("(none)")));
    }
    if (card.carName)
        card.carName->text = details ? details->CarInfoName : std::string();
    if (card.carPrice)
        card.carPrice->text = std::to_string(data.carReward);
    ShowCarDrawing(card, data);
    // All badges go off first, otherwise one from the previous mission could stay lit beside the
    // new one.
    for (auto* badge : {&card.easy, &card.medium, &card.hard, &card.special})
        SetActive(*badge, false);
    if (!details)
        return;
    switch (details->Difficulty()) {
        case DifficultyLevel::Easy:
            SetActive(card.easy, true);
            break;
        case DifficultyLevel::Medium:
            SetActive(card.medium, true);
            break;
        case DifficultyLevel::Hard:
            SetActive(card.hard, true);
            break;
    }
}

// Can be published several times in one brief: car2 on opening with an offer, car1 on a decline,
// car2 again if the video pays after all.
void MissionBriefController::SelectCar(const CarData& data) {
    GameEvents::Publish(
        GameEvents::CarSelected{data.car, missionData, data.carColorIndex, data.carReward});
}

// The static flag and the preference change together, since Init reloads the flag from the
// preference.
void MissionBriefController::SetShowVIP(bool value) {
    showVIP = value;
    WritePref(engine().prefs(), PrefKeys::ShowVIP, value ? 1 : 0);
}

// GetLevel has already put up the first text, so with fewer than two there is nothing to cycle and
// the cars come at once.
void MissionBriefController::ShowMessages() {
    if (view)
        SetActive(view->textMsgObj, true);
    if (missionData.startTexts.size() < 2) {
        ShowCars();
        return;
    }
    StopCoroutine(messagesTask_);
    messagesTask_ = StartCoroutine(MessageCycle(kMessageSeconds), "MissionBrief.Messages");
}

void MissionBriefController::ShowCars() {
    if (view && view->anim)
        view->anim->SetTrigger("ShowCars");
    StartCoroutine(OnBoardingTrigger(), "MissionBrief.OnBoardingTrigger");
}

// The tap alone does not close the brief, since closing_ stays false until the reward arrives.
// Both outcomes come back through the callbacks, which use this controller.
void MissionBriefController::OnVIPJobTapped() {
    Vibrations::MediumVibration(engine());
    if (closing_)
        return;
    RewardedOffer::Ask ask;
    ask.placement = kPlacement;
    ask.params = {{"Level", AnalyticsValue(std::int64_t{missionNum})}};
    if (vipView)
        ask.inert = {vipView->takeJobBtn, vipView->noThanksBtn};
    ask.grant = [this] { OnVIPReward(); };
    ask.closed = [this] { OnVIPVideoClosed(); };
    vipOffer_.Show(engine().time, std::move(ask));
}

// Any reward ends the pending offer, so the flag is dropped before the cases split. The
// vipGranted_ test comes before the closing_ test; the other way round, a second reward during
// closing would store an extra VIP car for the next brief.
void MissionBriefController::OnVIPReward() {
    SetShowVIP(false);
    if (vipGranted_) {
        // A second video paid too (the first was closed before its reward came): the one VIP
        // job of the offer is given once.
        engine().log.Info(
            "mission brief: the VIP job was given already; a second VIP reward "
            "adds nothing");
        return;
    }
    vipGranted_ = true;
    if (closing_) {
        // The regular car was taken before the video's reward came: this mission's car is
        // decided, so the VIP car waits for the next brief instead of being lost.
        WritePref(engine().prefs(), PrefKeys::VIPEarned, 1);
        engine().log.Info(
            "mission brief: the VIP video paid after the regular car was taken; "
            "the next brief gives the VIP car");
        return;
    }
    // Declined meanwhile: the watched video still gets the VIP car it offered.
    if (vipDeclined_)
        SelectCar(missionData.car2);
    StartClosing();
}

void MissionBriefController::OnVIPVideoClosed() {
    // Closed or failed: the flag goes, the panel stays with both buttons live.
    SetShowVIP(false);
}

// While the offer was up the messages had not started, so they begin here, and the card appears
// without the usual delay. Setting vipDeclined_ tells a reward that still comes in to select car2
// again.
void MissionBriefController::OnVIPClosed() {
    if (closing_)
        return;
    if (vipView)
        vipView->gameObject().SetActive(false);
    if (view && view->car)
        view->car->gameObject().SetActive(true);
    ShowMessages();
    vipDeclined_ = true;
    SelectCar(missionData.car1);
    SetShowVIP(false);
}

// The first step is applied before any wait, with the current frame's time already counted. Going
// from 0 to 3 over 0.3 s, the blur is 1.5 when the timer reaches 0.15.
engine::Task MissionBriefController::Blur(float from, float to) {
    // The await opens the loop: the WebAssembly build's coroutine pass (LLVM 14) crashes on
    // the same steps with the await at the end of the loop, taken only while not done.
    float timer = engine().time.deltaTime();
    if (view)
        view->SetBlur(engine::math::Lerp(from, to, timer / kBlurSeconds));
    while (timer < kBlurSeconds) {
        co_await engine::NextFrame();
        timer += engine().time.deltaTime();
        if (view)
            view->SetBlur(engine::math::Lerp(from, to, timer / kBlurSeconds));
    }
}

engine::Task MissionBriefController::ShowCardAfterDelay() {
    co_await engine::WaitSeconds(kCardDelay);
    ShowMessages();
    if (view && view->car)
        view->car->gameObject().SetActive(true);
}

engine::Task MissionBriefController::ShowVIPAfterDelay() {
    co_await engine::WaitSeconds(kVIPDelay);
    if (vipView)
        vipView->gameObject().SetActive(true);
}

// With three texts, the second appears after one wait and the third after two, and the cars follow
// right after the third without a further wait.
engine::Task MissionBriefController::MessageCycle(float wait) {
    while (true) {
        co_await engine::WaitSeconds(wait);
        // Recomputed after each wait because GetLevel may have replaced missionData. The cast to
        // int comes before the subtraction, so an empty list gives -1 instead of a huge unsigned
        // number.
        const int last = static_cast<int>(missionData.startTexts.size()) - 1;
        ++textIndex;
        // The brief may have been opened again on another mission meanwhile.
        if (textIndex > last)
            break;
        if (view)
            view->SetMessage(missionData.startTexts[static_cast<std::size_t>(textIndex)]);
        if (textIndex >= last)
            break;
    }
    ShowCars();
}

engine::Task MissionBriefController::OnBoardingTrigger() {
    GameEvents::Publish(GameEvents::OBEvents::OnBoardingTrigger{OnBoardingType::StartMission});
    const float length =
        view && view->anim ? view->anim->GetCurrentAnimatorStateInfo(0).length : 0.0f;
    co_await engine::WaitSeconds(length);
}

// The view stays up for the wait so the "Close" animation can be seen. The unblur is started but
// not awaited, so MissionBriefClosed goes out while the blur is still falling. An opening blur
// still running is stopped first, or it would pull the value back up.
engine::Task MissionBriefController::CloseSequence() {
    if (view && view->anim)
        view->anim->SetTrigger("Close");
    co_await engine::WaitSeconds(kCloseSeconds);
    if (view)
        view->Hide();
    StopCoroutine(blurTask_);
    blurTask_ = StartCoroutine(Blur(blurValue, 0), "MissionBrief.Unblur");
    GameEvents::Publish(GameEvents::MissionBriefClosed{missionData});
}

// Shared end of ReloadGame and GoToStreet, which both load the scene at kGameSceneIndex after the
// same wait.
engine::Task MissionBriefController::LoadGameScene() {
    co_await engine::WaitSeconds(kReloadSeconds);
    engine().scenes.LoadScene(kGameSceneIndex);
}

}  // namespace game
