/*
 * Shows the rating dialog on request if its conditions hold, and records the answer. Each button
 * handler changes the state first and then calls Hide, which closes the dialog and hands that
 * state to save.
 */
#include "game/services/RatingPrompt.h"

#include <ctime>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/services/WallClock.h"

namespace game {

void RatingPrompt::Awake() {
    if (rateButton)
        rateButton->onClick.AddListener([this] { OnRateTapped(); });
    if (laterButton)
        laterButton->onClick.AddListener([this] { OnLaterTapped(); });
    // Not done through Hide, which would also save a state that has not changed.
    if (root)
        root->SetActive(false);
}

std::int64_t RatingPrompt::Now() const {
    return clock ? clock() : WallClock(engine());
}

// A "later" at 1000000 blocks requests until the clock reads 1172800, when the cooldown is exactly
// over.
bool RatingPrompt::ConditionsMet() const {
    if (state.rated)
        return false;
    if (engine().time.realtimeSinceStartup() < kDelayAfterLaunch)
        return false;
    // Compared without subtracting the stored time, which a hand-edited file may set to any
    // value; a clock set back before the "later" counts as still cooling down.
    if (state.laterAt && *state.laterAt > Now() - kCooldownSeconds)
        return false;
    return true;
}

bool RatingPrompt::IsShowing() const {
    return root && root->activeSelf();
}

void RatingPrompt::RequestPrompt() {
    if (IsShowing() || !ConditionsMet() || !root)
        return;
    root->SetActive(true);
}

void RatingPrompt::Hide() {
    if (root)
        root->SetActive(false);
    if (save)
        save(state);
}

// A tap that arrives once the dialog is hidden must not record an answer.
void RatingPrompt::OnRateTapped() {
    if (!IsShowing())
        return;
    state.rated = true;
    Hide();
}

void RatingPrompt::OnLaterTapped() {
    if (!IsShowing())
        return;
    state.laterAt = Now();
    Hide();
}

}  // namespace game
