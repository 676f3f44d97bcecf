#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/ui/ControlLock.h"
#include "game/core/CarDetails.h"
#include "game/core/GameEvents.h"
#include "game/core/LevelCars.h"
#include "game/services/RewardedOffer.h"

namespace game {

class LevelGroupConfig;
class MissionBriefCarOptionView;
class MissionBriefView;
class MusicManager;
class VIPView;

// The screen that opens a mission: blurs the street, plays the client's messages in the speech
// bubble, then offers the car card. A pending VIP job first offers the VIP car for a rewarded
// video. It picks which of the mission's two cars is stolen (CarSelected) and hands over to the
// game manager when closed (MissionBriefClosed).
class MissionBriefController : public engine::Component {
public:
    static constexpr float kBlurSeconds = 0.3f;
    static constexpr float kCardDelay = 1.75f;
    static constexpr float kVIPDelay = 2.0f;
    static constexpr float kMessageSeconds = 4.0f;
    static constexpr float kCloseSeconds = 0.8f;
    static constexpr float kReloadSeconds = 1.0f;
    static constexpr int kGameSceneIndex = 1;

    // A VIP job is pending; mirrors the preference "ShowVIP" and survives scene reloads.
    static inline bool showVIP = false;

    // Authored.
    engine::Handle<MissionBriefView> view;
    engine::Handle<VIPView> vipView;
    engine::Handle<MusicManager> musicManager;
    const CarDetailsByTemplate* carDetails = nullptr;  // names and difficulty by car template
    float blurValue = 3;

    // Run time.
    const LevelGroupConfig* levelGroupConfig = nullptr;
    LevelCars missionData;
    int missionNum = 0;
    int textIndex = 0;
    std::string debugText;  // remote variables as they arrive, for the debug panel

    // Once per scene, by the game manager, with the mission list in use.
    virtual void Init(const LevelGroupConfig* config);
    // Opens the brief on the mission at `missionNum` of the list.
    virtual void GetLevel(int missionNum);
    // Wait a second, then load the game scene anew.
    void ReloadGame();
    void GoToStreet();

    void OnVIPJobTapped();
    void OnVIPClosed();

    // Start: every sibling exists; the backdrop starts unblurred.
    void Start() override;
    // The bubble's background follows its guide.
    void Update() override;

private:
    void OnEnableVIP(const GameEvents::EnableVIP&);
    void OnTakeCar();
    void ShowMessages();
    void FillCard(const CarData& data);
    void ShowCarDrawing(MissionBriefCarOptionView& card, const CarData& data);
    void SelectCar(const CarData& data);
    void SetShowVIP(bool value);
    void ShowCars();
    void OnVIPReward();
    void OnVIPVideoClosed();
    // Takes the job or the card: the brief's buttons go dead until it opens again.
    void StartClosing();

    engine::Task Blur(float from, float to);
    engine::Task ShowCardAfterDelay();
    engine::Task ShowVIPAfterDelay();
    engine::Task MessageCycle(float wait);
    engine::Task OnBoardingTrigger();
    engine::Task CloseSequence();
    engine::Task LoadGameScene();

    engine::TaskHandle blurTask_;
    engine::TaskHandle messagesTask_;
    RewardedOffer vipOffer_;
    // The card's and the VIP panel's buttons, from the tap that closes the brief until it opens.
    engine::ControlLock closingLock_;
    // The close sequence has begun: the car of this mission is decided.
    bool closing_ = false;
    // The player declined the VIP job: the regular car was selected.
    bool vipDeclined_ = false;
    // The VIP job of this brief's offer was paid (now, or kept for the next brief).
    bool vipGranted_ = false;
};

}  // namespace game
