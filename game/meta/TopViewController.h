#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "game/core/GameEvents.h"
#include "game/meta/UnlocksConfig.h"

namespace engine {
struct Sprite;
}

namespace game {

class TopView;

// The top bar's logic: the cash balance and its count-up, the progress towards the next unlock
// (saved as "CurProg" and "NextUnlockIndx"), the unlock itself with its analytics event, and the
// settings button.
class TopViewController : public engine::Component {
public:
    // Points every completed mission (and every bonus video) adds.
    static constexpr int kProgressStep = 50;
    static constexpr float kFillDelay = 1.0f;
    static constexpr float kCashCountSeconds = 0.5f;

    // Authored.
    engine::Handle<TopView> view;
    const UnlocksConfig* unlockInfo = nullptr;

    // Run time, mirrored in the preferences.
    int nextUnlockIndx = 0;
    int progress = 0;
    UnlockInfo currentUnlock;
    engine::TaskHandle cashRoutine;

    // By the game manager with the standard balance already formatted as text; subscribes once
    // however often it is called.
    void Init(const std::string& currCash);

    // The unlock at `nextUnlockIndx`, or the last one once the list is used up.
    const UnlockInfo& GetNextUnlock() const;

    void OnShowTopView();
    void OnHideTopView();
    void OnShowHomeView();
    void OnUpdateProgress(const GameEvents::UpdateProgress& msg);
    void OnUpdateCash(const GameEvents::UpdateCash& msg);
    void OnProgressBarFilled(const GameEvents::ProgressBarFilled& msg);

private:
    void LoadProgress();
    void ShowStoredProgress();
    // Both fills to `old` at once, then the fill animation towards `newFill`.
    void SetFill(float old, float newFill, const UnlockInfo& unlock);
    float FillOf(int points) const;
    // The unlock is copied: the list entry may change while the animation runs.
    engine::Task LerpFill(float newFill, UnlockInfo unlock);

    bool subscribed_ = false;
    engine::TaskHandle fillTask_;
    // What the running fill animation heads for; a bar it would fill is reported full before
    // another animation replaces it.
    float fillTarget_ = 0;
    UnlockInfo fillUnlock_;
};

}  // namespace game
