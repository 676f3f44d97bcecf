#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/ui/ControlLock.h"
#include "game/core/GameEvents.h"
#include "game/services/RewardedOffer.h"

namespace engine {
class Engine;
struct Sprite;
class Text;
}  // namespace engine

namespace game {

class Car;
class LevelCompleteView;
class UnlockToastView;
class Wallet;

// The overlay that accompanies the getaway and pays the mission: rev gauge, cash panel with the
// crew bonus and the multiply video, progress panel with the bonus-progress video, the unlock
// toast, and the hand-over to the garage.
class LevelCompleteController : public engine::Component {
public:
    static constexpr float kCrewBonus = 0.2f;  // share of the car's reward per crew member
    static constexpr float kAfterVideoSeconds = 1.5f;
    static constexpr float kCountDelay = 0.1f;
    static constexpr float kCountSeconds = 0.5f;
    static constexpr const char* kDefaultMultiplier = "2";

    // Authored.
    engine::Handle<LevelCompleteView> view;
    engine::Handle<UnlockToastView> unlockToastView;

    // Run time.
    int currentLvl = 0;
    int multiplyValue = 2;
    int rewards = 0;
    std::int32_t currCash = 0;
    bool dayCompleted = false;

    // Start: every sibling exists; wires the buttons and subscribes to the bus.
    void Start() override;

    // Called by the getaway, in this order within a mission.
    void InitView0();
    // `value` in 0..1: the needle turns from 0 to -180 degrees and the trail fills behind it.
    void UpdateNeedle(float value);
    void HideView0();
    // Recomputes the reward and shows the cash panel; the getaway may call it again while the
    // panel is open.
    void InitView1(Wallet* wallet, engine::Handle<Car> car, int level);
    void InitView2();

    void Next();
    void Next2();
    void OnMultiplyRewardsTapped();
    void OnBonusProgressTapped();
    void ShowUnlockToast(const engine::Sprite* icon, const std::string& name);

    // The reward for a car reward and a crew, in single precision as the game always paid it.
    static int ComputeReward(int crew, std::int32_t carReward);
    // Counts `text` from `start` to `target` after `delay` (scaled seconds) over
    // `countDuration`, with a light vibration each frame; the top bar counts its cash with it.
    static engine::Task CountTo(engine::Engine& engine, std::int64_t start, std::int64_t target,
                                engine::Handle<engine::Text> text, float delay, float countDuration,
                                std::string prefix, std::string suffix);

private:
    void CloseEvent();
    void OnProgressBarFilled(const GameEvents::ProgressBarFilled& msg);
    // The screen's two rewarded videos: the cash panel's multiply and the progress panel's bonus.
    enum class Video { Multiply, Bonus };
    void StartVideo(Video video);
    void OnMultiplyDone();
    void OnBonusDone();

    engine::Task NextAfter(float seconds);
    engine::Task Next2After(float seconds);

    RewardedOffer offer_;
    // Each panel's buttons, dead from the tap that leaves the panel (or whose video paid).
    engine::ControlLock cashPanelLock_;
    engine::ControlLock progressPanelLock_;
    // The multiply video paid: a repeated InitView1 keeps the multiplied reward.
    bool multiplied_ = false;
    // Next paid the reward; it pays once per mission.
    bool paid_ = false;
    // Next2 ran; the screen leaves once.
    bool left_ = false;
};

}  // namespace game
