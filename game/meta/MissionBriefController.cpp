/*
 * Runs a mission's opening from blurred street to chosen car. Init supplies the mission list and
 * wires the buttons, so it must come before GetLevel, which loads missionData, publishes a car
 * choice and starts one of two delays. The plain path then plays the messages and brings in the
 * card; the VIP path waits for a tap, which either starts a rewarded video or falls back to the
 * plain path. Taking the car and earning the reward both end in CloseSequence, which publishes
 * MissionBriefClosed.
 */
#include "game/meta/MissionBriefController.h"

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/MusicManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/Vibrations.h"
#include "game/flow/LevelGroupConfig.h"
#include "game/meta/MissionBriefCarOptionView.h"
#include "game/meta/MissionBriefView.h"
#include "game/meta/VIPView.h"
#include "game/services/SDKInitializer.h"

namespace game {

namespace {
constexpr const char* kPlacement = "VIPClient";
constexpr int kMissionChosenClip = 0;

// The slots are static and shared, so they are emptied before a new video takes them and again
// once its outcome is known; otherwise old handlers could answer for another video.
void ClearVideoSlots() {
    SDKInitializer::OnRewardFailed.Clear();
    SDKInitializer::OnRewardDone.Clear();
    SDKInitializer::OnRewardedAdDismissed.Clear();
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool value) {
    if (go)
        go->SetActive(value);
}
}  // namespace

void MissionBriefController::Init(const LevelGroupConfig* config) {
    levelGroupConfig = config;
    // The preference is the lasting copy, and a value other than 1 counts as no pending job.
    showVIP = ReadPref(engine().prefs(), PrefKeys::ShowVIP) == 1;
    GameEvents::Receive<GameEvents::EnableVIP>()->TakeUntilDestroy(*this).Subscribe(
        this, &MissionBriefController::OnEnableVIP);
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
        // Old listeners go first so that a repeated Init can't make one tap start the closing
        // twice.
        view->car->takeCar->onClick.RemoveAllListeners();
        view->car->takeCar->onClick.AddListener([this] { OnTakeCar(); });
    }
}

void MissionBriefController::Start() {
    if (view)
        view->SetBlur(0);
}

void MissionBriefController::Update() {
    if (view)
        view->FollowGuide();
}

void MissionBriefController::GetLevel(int mission) {
    engine().render.quality.SetShadows(engine::ShadowQuality::Disable);
    missionNum = mission;
    // Needs the list from Init. SelectCar and the message coroutine read missionData, so it is
    // replaced before either is used.
    missionData = levelGroupConfig->GetMission(mission);

    // A message cycle left from an earlier opening would keep advancing textIndex over the new
    // texts, so it is rewound and stopped. Text 0 is shown right here, which is why MessageCycle
    // begins with a wait.
    textIndex = 0;
    StopCoroutine(messagesTask_);
    if (view && !missionData.startTexts.empty())
        view->SetMessage(missionData.startTexts[0]);
    if (view)
        view->Show();
    // Two blur tasks would write the same material value in turn, so the earlier one is stopped
    // first.
    StopCoroutine(blurTask_);
    blurTask_ = StartCoroutine(Blur(0, blurValue), "MissionBrief.Blur");

    // The card describes car1 even when a VIP job is pending, because declining the VIP offer
    // leads to that card. The selection published next is car2 in that case.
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

void MissionBriefController::OnTakeCar() {
    if (musicManager)
        musicManager->PlayUI(kMissionChosenClip);
    Vibrations::MediumVibration(engine());
    StartCoroutine(CloseSequence(), "MissionBrief.Close");
}

// Looks up name and difficulty by the template's name. Without a match the price is still filled
// in, but the name is blank and no badge shows.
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
        // A null template and a template absent from the table both end here; "(none)" in the log
        // marks the null one.
        engine().log.Error("mission brief: no car details for the mission's car1 template " +
                           (data.car ? data.car->name : std::string("(none)")));
    }
    if (card.carName)
        card.carName->text = details ? details->CarInfoName : std::string();
    if (card.carPrice)
        card.carPrice->text = std::to_string(data.carReward);
    // All badges go off first so that a refill leaves at most one lit.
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

// The event carries the whole missionData besides the chosen car, so missionData must already hold
// the current mission.
void MissionBriefController::SelectCar(const CarData& data) {
    GameEvents::Publish(
        GameEvents::CarSelected{data.car, missionData, data.carColorIndex, data.carReward});
}

// Writes the flag and the preference together, so the next Init reads back the same state.
void MissionBriefController::SetShowVIP(bool value) {
    showVIP = value;
    WritePref(engine().prefs(), PrefKeys::ShowVIP, value ? 1 : 0);
}

void MissionBriefController::ShowMessages() {
    if (view)
        SetActive(view->textMsgObj, true);
    // With no text or just one there is nothing to cycle through, so the card comes in at once.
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

void MissionBriefController::OnVIPJobTapped() {
    Vibrations::MediumVibration(engine());
    SDKInitializer* front = SDKInitializer::Instance();
    // Nothing is paused, muted or locked until the video is accepted; a refusal leaves the offer
    // open for another tap.
    if (!front || !front->ShowRewardedAd())
        return;
    SendVIPEvent("RV Start");
    // ResetVIPVideo sets the scale back to 1 on failure, reward and dismissal alike.
    engine().time.SetTimeScale(0);
    GameEvents::Publish(GameEvents::MuteAll{});
    if (vipView)
        vipView->SetButtonsInteractable(false);
    // The slots outlive this scene; a handler must not call into a brief that is gone.
    engine::Handle<MissionBriefController> self(this);
    ClearVideoSlots();
    SDKInitializer::OnRewardFailed.Assign([self](const std::string&, std::int32_t) {
        if (self)
            self->ResetVIPVideo();
    });
    SDKInitializer::OnRewardDone.Assign([self](const std::string&, const Reward&) {
        if (self)
            self->OnVIPReward();
    });
    SDKInitializer::OnRewardedAdDismissed.Assign([self](const std::string&) {
        if (self)
            self->ResetVIPVideo();
    });
}

void MissionBriefController::OnVIPReward() {
    SendVIPEvent("RV End");
    // Runs before the closing starts, so that time is moving and sound is back. It also empties
    // the slots, so a dismissal reported after the reward no longer reaches the brief.
    ResetVIPVideo();
    // car2 went out with the opening's CarSelected, so the VIP car is already the one placed.
    StartCoroutine(CloseSequence(), "MissionBrief.Close");
}

// Undoes what the tap set up and uses up the pending VIP job, whether or not the video paid.
void MissionBriefController::ResetVIPVideo() {
    ClearVideoSlots();
    engine().time.SetTimeScale(1);
    GameEvents::Publish(GameEvents::UnmuteAll{});
    if (vipView)
        vipView->SetButtonsInteractable(true);
    SetShowVIP(false);
}

// Joins the plain path without its delay: the card and messages appear now, and publishing car1
// replaces the car2 choice made when the brief opened.
void MissionBriefController::OnVIPClosed() {
    if (vipView)
        vipView->gameObject().SetActive(false);
    if (view && view->car)
        view->car->gameObject().SetActive(true);
    ShowMessages();
    SelectCar(missionData.car1);
    SetShowVIP(false);
}

void MissionBriefController::SendVIPEvent(const char* eventName) {
    SDKInitializer* front = SDKInitializer::Instance();
    if (!front)
        return;
    const AnalyticsParams params{{"Level", AnalyticsValue(std::int64_t{missionNum})},
                                 {"Placement", AnalyticsValue(std::string(kPlacement))}};
    front->SendAnalyticsEvent(eventName, params, false);
}

// The first step already counts the current frame: from 0 to 3 with 0.1 s frames, the size starts
// at 1 and then goes to 2. The step that reaches kBlurSeconds is the last.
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
    // With several texts the card object becomes active while the messages still play; the
    // "ShowCars" trigger that brings it in waits for the cycle to end.
    ShowMessages();
    if (view && view->car)
        view->car->gameObject().SetActive(true);
}

// Only the offer appears here. The messages and the card stay back until OnVIPClosed.
engine::Task MissionBriefController::ShowVIPAfterDelay() {
    co_await engine::WaitSeconds(kVIPDelay);
    if (vipView)
        vipView->gameObject().SetActive(true);
}

// With three texts and a wait of 4 s, text 1 appears after 4 s and text 2 after 8 s, and the card
// is called in right then.
engine::Task MissionBriefController::MessageCycle(float wait) {
    while (true) {
        co_await engine::WaitSeconds(wait);
        const int last = static_cast<int>(missionData.startTexts.size()) - 1;
        ++textIndex;
        // The brief may have been opened again on another mission meanwhile.
        if (textIndex > last)
            break;
        if (view)
            view->SetMessage(missionData.startTexts[static_cast<std::size_t>(textIndex)]);
        // Leaving as soon as the last text is up spares the player one more wait before the card.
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

engine::Task MissionBriefController::CloseSequence() {
    if (view && view->anim)
        view->anim->SetTrigger("Close");
    // Leaves time for the "Close" animation before the background is switched off.
    co_await engine::WaitSeconds(kCloseSeconds);
    if (view)
        view->Hide();
    // The opening blur is stopped so it can't work against the fade back to 0. MissionBriefClosed
    // goes out without waiting for that fade to finish.
    StopCoroutine(blurTask_);
    blurTask_ = StartCoroutine(Blur(blurValue, 0), "MissionBrief.Unblur");
    GameEvents::Publish(GameEvents::MissionBriefClosed{missionData});
}

// ReloadGame and GoToStreet both end here; only their coroutine labels differ.
engine::Task MissionBriefController::LoadGameScene() {
    co_await engine::WaitSeconds(kReloadSeconds);
    engine().scenes.LoadScene(kGameSceneIndex);
}

}  // namespace game
