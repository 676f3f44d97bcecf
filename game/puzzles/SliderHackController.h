#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "game/core/StepTypes.h"
#include "game/puzzles/SliderHackMinigameConfig.h"

namespace engine {
struct Sprite;
}

namespace game {

class SliderHackView;

// The phone's door hack: a handle sweeps to and fro along a timing bar and each tap while it
// is inside the win zone wins a round; three rounds open the door. A tap outside costs the
// alarm a medium penalty. Every tap freezes the handle for a moment, and taps in the first
// seconds, while the player finds the phone, do not count.
class SliderHackController : public engine::Component {
public:
    static constexpr int kTotalRounds = 3;
    static constexpr float kWarmUp = 3;  // seconds before taps count
    static constexpr float kFreezeTime = 0.25f;
    static constexpr float kZoneFadeTime = 0.25f;
    static constexpr float kZoneFadeScale = 0;  // the zone's width at the end of its fade
    static constexpr float kMinSweepTime = 0.05f;
    // The completion: unlocked look, unlock sound, final click, door hacked.
    static constexpr float kUnlockedLookTime = 0.25f;
    static constexpr float kUnlockSoundTime = 1.0f;
    static constexpr float kFinalClickTime = 0.1f;
    // Clips by index.
    static constexpr int kHitClip = 0;
    static constexpr int kMissClip = 1;
    static constexpr int kUnlockClip = 2;
    static constexpr int kFinalClickClip = 3;

    // Authored.
    engine::Handle<SliderHackView> view;
    const SliderHackMinigameConfig* config = nullptr;
    const engine::Sprite* unlockedIcon = nullptr;
    const engine::Template* successVFX = nullptr;  // shown on a pip when its round is won
    engine::Handle<engine::AudioSource> audioSource;
    std::vector<engine::AudioClipPtr> clips;

    // Run-time state.
    std::vector<SliderHackRoundInfo> settings;
    SliderHackRoundInfo selectedRoundSettings;
    int totalRounds = 0;
    int winCount = 0;
    bool canMoveHandle = false;
    engine::TaskHandle handleMoverRoutine;
    engine::TaskHandle inputRoutine;

    // By the player on arrival at the door: shows the screen and starts the handle and the tap
    // reader. Beginner has no table of its own and plays the easy one.
    void Init(Difficulty difficulty);

    // The tables for a difficulty (Beginner reads the easy one).
    static const std::vector<SliderHackRoundInfo>& TableFor(const SliderHackMinigameConfig& c,
                                                            Difficulty difficulty);

private:
    engine::Task MoveHandle();
    engine::Task DetectInput();
    engine::Task Freeze();
    engine::Task NextRound();
    engine::Task FadeWinZone(float duration);
    engine::Task Completed();
    void Success();
    void Failure();
    void PickRound();
    void Play(int clip);
    float HandleValue() const;
    void SetHandleValue(float value);
};

}  // namespace game
