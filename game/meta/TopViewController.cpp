/*
 * Drives a progress bar and a cash label from published messages, with the points and the position
 * in the unlock list kept in the preferences. A progress message adds a step of points, starts a
 * fill animation and, once the requirement is met, moves on to the next unlock with the points
 * back at 0. An animation that fills the bar publishes ProgressBarFilled, which this class also
 * receives to aim the bar at the new unlock. Init has to come first, because it subscribes the
 * handlers and loads the stored values.
 */
#include "game/meta/TopViewController.h"

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/core/Vibrations.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/TopView.h"
#include "game/services/SDKInitializer.h"

namespace game {

namespace {
// Stands in for the unlock list when none was authored, so the bar reads empty.
const UnlockInfo kNoUnlock{};
}  // namespace

void TopViewController::Init(const std::string& currCash) {
    // A second subscription would make one progress message count its points twice.
    if (!subscribed_) {
        subscribed_ = true;
        GameEvents::Subscribe<GameEvents::UpdateProgress>(*this,
                                                          &TopViewController::OnUpdateProgress);
        GameEvents::Subscribe<GameEvents::UpdateCash>(*this, &TopViewController::OnUpdateCash);
        GameEvents::Subscribe<GameEvents::ShowTopView>(*this, &TopViewController::OnShowTopView);
        GameEvents::Subscribe<GameEvents::HideTopView>(*this, &TopViewController::OnHideTopView);
        GameEvents::Subscribe<GameEvents::ShowHomeView>(*this, &TopViewController::OnShowHomeView);
        GameEvents::Subscribe<GameEvents::ProgressBarFilled>(
            *this, &TopViewController::OnProgressBarFilled);
    }
    // The index has to be loaded before GetNextUnlock can pick the entry.
    LoadProgress();
    currentUnlock = GetNextUnlock();

    if (view && view->settingsButton) {
        // Init may run again, so the earlier listener goes first; otherwise one tap would publish
        // OpenSettings several times.
        view->settingsButton->onClick.RemoveAllListeners();
        view->settingsButton->onClick.AddListener([this] {
            engine().log.Debug("Opening settings");
            GameEvents::Publish(GameEvents::OpenSettings{});
        });
    }
    if (view && view->cashTxt)
        view->cashTxt->text = currCash;
    ShowStoredProgress();
}

const UnlockInfo& TopViewController::GetNextUnlock() const {
    if (!unlockInfo || unlockInfo->unlocks.empty())
        return kNoUnlock;
    const auto& list = unlockInfo->unlocks;
    if (nextUnlockIndx < 0)
        return list.front();
    if (static_cast<std::size_t>(nextUnlockIndx) >= list.size())
        return list.back();
    return list[static_cast<std::size_t>(nextUnlockIndx)];
}

void TopViewController::OnShowTopView() {
    if (view)
        view->Show();
    LoadProgress();
    ShowStoredProgress();
}

// One rule for the bar: it stands over the garage whenever the home screen does, however the
// home was reached. A bar already up is left alone, so a fill still running plays out.
void TopViewController::OnShowHomeView() {
    if (view && view->bg && !view->bg->activeSelf())
        OnShowTopView();
}

void TopViewController::OnHideTopView() {
    if (view)
        view->Hide();
}

void TopViewController::OnUpdateProgress(const GameEvents::UpdateProgress& msg) {
    progress = CountUp(progress, kProgressStep);
    currentUnlock = GetNextUnlock();
    // The fill is worked out before the index can move, so the bar is measured against the unlock
    // being earned. With 200 points needed, going from 100 to 150 animates from 0.5 to 0.75.
    SetFill(FillOf(progress - kProgressStep), FillOf(progress), currentUnlock);
    if (view)
        view->SetIcons(currentUnlock.icon);
    auto& prefs = engine().prefs();
    WritePref(prefs, PrefKeys::CurProg, progress);

    // With 120 points needed, the third step of 50 reaches 150: the unlock is earned and the count
    // restarts at 0, not 30.
    if (currentUnlock.progNeeded > 0 && progress >= currentUnlock.progNeeded) {
        // Only the event depends on the instance; the unlock is counted either way. currentUnlock
        // still holds the entry just earned.
        if (SDKInitializer* front = SDKInitializer::Instance()) {
            const AnalyticsParams params{
                {"Level", AnalyticsValue(std::int64_t{ReadPref(prefs, PrefKeys::LevelsComplete)})},
                {"Name", AnalyticsValue(currentUnlock.name)}};
            front->SendAnalyticsEvent("Content Unlock", params, false);
        }
        // Points beyond the requirement do not carry over to the next unlock.
        nextUnlockIndx = CountUp(nextUnlockIndx);
        progress = 0;
        WritePref(prefs, PrefKeys::CurProg, 0);
        WritePref(prefs, PrefKeys::NextUnlockIndx, nextUnlockIndx);
    } else if (msg.isBonus) {
        GameEvents::Publish(GameEvents::ContinueEndSequence{});
    }
}

void TopViewController::OnUpdateCash(const GameEvents::UpdateCash& msg) {
    // A count still running is stopped first, so that two never write the label together.
    StopCoroutine(cashRoutine);
    engine::Handle<engine::Text> label = view ? view->cashTxt : nullptr;
    cashRoutine = StartCoroutine(
        LevelCompleteController::CountTo(engine(), msg.prevCurrency, msg.newCurrency, label, 0,
                                         kCashCountSeconds, std::string(), std::string()),
        "TopView.CashCount");
}

void TopViewController::OnProgressBarFilled(const GameEvents::ProgressBarFilled&) {
    // The index moved on when the points were counted, so this is the unlock after the one just
    // filled. With progress at 0 the new target is 0, which empties the bar.
    currentUnlock = GetNextUnlock();
    SetFill(FillOf(progress - kProgressStep), FillOf(progress), currentUnlock);
    if (view)
        view->SetIcons(currentUnlock.icon);
}

void TopViewController::LoadProgress() {
    auto& prefs = engine().prefs();
    progress = ReadPref(prefs, PrefKeys::CurProg);
    // A negative count is replaced only in memory here; the preference keeps its value until the
    // next write.
    if (progress < 0) {
        engine().log.Error("top bar: preference " + std::string(PrefKeys::CurProg.name) +
                           " is negative (" + std::to_string(progress) + "); counting from 0");
        progress = 0;
    }
    nextUnlockIndx = ReadPref(prefs, PrefKeys::NextUnlockIndx);
    if (nextUnlockIndx < 0) {
        engine().log.Error("top bar: preference " + std::string(PrefKeys::NextUnlockIndx.name) +
                           " is negative (" + std::to_string(nextUnlockIndx) +
                           "); working towards the first unlock");
        nextUnlockIndx = 0;
    }
}

void TopViewController::ShowStoredProgress() {
    const UnlockInfo& unlock = GetNextUnlock();
    if (!view)
        return;
    // Sets the fill directly, without an animation or a ProgressBarFilled message.
    if (view->progress)
        view->progress->SetFillAmount(FillOf(progress));
    view->SetIcons(unlock.icon);
}

float TopViewController::FillOf(int points) const {
    const int needed = GetNextUnlock().progNeeded;
    // The casts keep the fraction: 50 of 200 gives 0.25, where integer division would give 0.
    // Points past the requirement give more than 1.
    return needed > 0 ? static_cast<float>(points) / static_cast<float>(needed) : 0.0f;
}

void TopViewController::SetFill(float old, float newFill, const UnlockInfo& unlock) {
    if (fillTask_.IsRunning()) {
        StopCoroutine(fillTask_);
        // Cleared before publishing, because OnProgressBarFilled calls SetFill again; that inner
        // call must find no running task, or it would report the same bar twice.
        fillTask_ = {};
        // The replaced animation would have filled the bar: its unlock still gets its toast
        // and the bar its reset (which may itself start an animation, replaced below).
        if (fillTarget_ >= 1.0f)
            GameEvents::Publish(GameEvents::ProgressBarFilled{fillUnlock_.icon, fillUnlock_.name});
        // Stops the animation that the inner SetFill may have started, so only the one below
        // remains.
        StopCoroutine(fillTask_);
    }
    if (view)
        view->SetFills(old);
    // Target and unlock are remembered so that a later call can report this bar if it cuts the
    // animation short.
    fillTarget_ = newFill;
    fillUnlock_ = unlock;
    fillTask_ = StartCoroutine(LerpFill(newFill, unlock), "TopView.LerpFill");
}

engine::Task TopViewController::LerpFill(float newFill, UnlockInfo unlock) {
    co_await engine::WaitSeconds(kFillDelay);
    float elapsed = 0;
    Vibrations::LightVibration(engine());
    bool done = false;
    while (!done) {
        co_await engine::NextFrame();
        // Each step starts from the fill already shown, so the movement is not linear. From 0.5 to
        // 1 with frames of 0.25 s, the bar shows 0.5, 0.625, 0.8125, about 0.95 and 1.
        const float fill = engine::math::Lerp(view ? view->Fill() : 0.0f, newFill, elapsed);
        if (view)
            view->SetFills(fill);
        elapsed += engine().time.deltaTime();
        if (elapsed > 1.0f) {
            done = true;
        } else {
            Vibrations::LightVibration(engine());
        }
    }
    // Cleared before publishing, so that the SetFill this message leads to does not take this
    // finishing animation for a running one and report it again.
    fillTask_ = {};
    // Judged by the fill read back from the view; without a view it counts as 0 and nothing is
    // published.
    if ((view ? view->Fill() : 0.0f) >= 1.0f)
        GameEvents::Publish(GameEvents::ProgressBarFilled{unlock.icon, unlock.name});
}

}  // namespace game
