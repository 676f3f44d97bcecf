/*
 * Runs the end of a level through a needle view, a cash panel and a progress panel. InitView1
 * works out the reward and notes the balance, a rewarded video may multiply it, and Next pays it.
 * CloseEvent then hides the cash panel, InitView2 opens the progress panel and Next2 returns to
 * the garage. The flags paid_, multiplied_ and left_ keep payment, multiplying and leaving to one
 * time each, even when taps, delayed tasks and late video rewards overlap. A payment goes out as
 * two events, one with the old and new 32-bit balance and one with the amount for the wallet.
 */
#include "game/meta/LevelCompleteController.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DebugSwitches.h"
#include "game/core/MusicManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/Vibrations.h"
#include "game/core/Wallet.h"
#include "game/heist/Car.h"
#include "game/meta/LevelCompleteView.h"
#include "game/meta/UnlockToastView.h"
#include "game/services/SDKInitializer.h"

namespace game {

namespace {
constexpr const char* kMultiplyPlacement = "MultiplyCash";
constexpr const char* kBonusPlacement = "FillProgress";
constexpr const char* kMultiplierKey = "gold_multiplier";

void SetActive(const engine::Handle<engine::GameObject>& go, bool value) {
    if (go)
        go->SetActive(value);
}

void SetButtonObjectActive(const engine::Handle<engine::Button>& button, bool value) {
    if (button)
        button->gameObject().SetActive(value);
}

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
    if (label)
        label->text = std::move(text);
}

// A whole number in groups of three ("1,234"), rounded half away from zero.
std::string FormatGrouped(float value) {
    const double rounded = std::round(static_cast<double>(value));
    // A value such as -0.4 rounds to negative zero, which is not below 0, so it prints as "0"
    // without a sign.
    const bool negative = rounded < 0;
    std::string digits = std::to_string(static_cast<long long>(std::fabs(rounded)));
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative && rounded != 0)
        out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits still to come is a multiple of three.
        // 1234567 has seven digits, so commas fall before i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// A positive decimal integer, else nothing.
std::optional<int> ParseMultiplier(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars stops at the first character it cannot use, so the end check is what refuses "2x"
    // and "2.5". Empty text and numbers too big for an int come back as an error, and "0" fails
    // the last test.
    if (ec != std::errc() || ptr != end || value < 1)
        return std::nullopt;
    return value;
}

std::int32_t ClampToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// The label's text for a count-up value: nearest whole number, halves to the even neighbour.
void ShowCount(engine::Text& label, double value, const std::string& prefix,
               const std::string& suffix) {
    const auto whole = static_cast<long long>(std::nearbyint(value));
    label.text = prefix;
    label.text += std::to_string(whole);
    label.text += suffix;
}
}  // namespace

void LevelCompleteController::Start() {
    if (view) {
        LevelCompleteView::View1Data& v1 = view->view1Data;
        LevelCompleteView::View2Data& v2 = view->view2Data;
        if (v1.multiplyBtn)
            v1.multiplyBtn->onClick.AddListener([this] { OnMultiplyRewardsTapped(); });
        if (v2.bonusProgBtn)
            v2.bonusProgBtn->onClick.AddListener([this] { OnBonusProgressTapped(); });
        if (v1.nextBtn)
            v1.nextBtn->onClick.AddListener([this] { Next(); });
        if (v2.nextBtn)
            v2.nextBtn->onClick.AddListener([this] { Next2(); });
        // Each lock covers both buttons of its panel, so choosing one also shuts off the other.
        cashPanelLock_.SetControls({v1.multiplyBtn, v1.nextBtn});
        progressPanelLock_.SetControls({v2.bonusProgBtn, v2.nextBtn});
    }
    GameEvents::Subscribe<GameEvents::CashViewClose>(*this, &LevelCompleteController::CloseEvent);
    GameEvents::Subscribe<GameEvents::ProgressBarFilled>(
        *this, &LevelCompleteController::OnProgressBarFilled);
    // Remembered until the player leaves: Next2 uses it to choose which view follows. Nothing in
    // this class clears it.
    GameEvents::Subscribe<GameEvents::DayCompleted>(
        *this, [this](const GameEvents::DayCompleted&) { dayCompleted = true; });
    GameEvents::Subscribe<GameEvents::ContinueEndSequence>(
        *this, [this](const GameEvents::ContinueEndSequence&) {
            // Next2 ignores a second call, so a tap during this delay, or a repeated event, does
            // not leave the panel twice.
            StartCoroutine(Next2After(kAfterVideoSeconds), "LevelComplete.Next2After");
        });
}

void LevelCompleteController::InitView0() {
    if (view)
        view->view0Data.Show();
}

void LevelCompleteController::UpdateNeedle(float value) {
    if (!view)
        return;
    // Maps 0 to 0 degrees and 1 to -180 degrees, so the needle sweeps half a turn.
    const float angle = engine::math::Lerp(0.0f, -180.0f, value);
    LevelCompleteView::View0Data& v0 = view->view0Data;
    if (v0.needle) {
        engine::Transform& t = v0.needle->transform();
        // The other two angles are read back and kept; only z belongs to the needle.
        engine::Vector3 euler = t.localEulerAngles();
        euler.z = angle;
        t.SetLocalEulerAngles(euler);
    }
    // The mask runs over the upper half of its fill range: a value of 0 gives 0.5, a value of 0.5
    // (-90 degrees) gives 0.75, and 1 gives 1.
    if (v0.trailMask)
        v0.trailMask->SetFillAmount(angle * 0.5f / -180.0f + 0.5f);
}

void LevelCompleteController::HideView0() {
    if (view)
        view->view0Data.Hide();
}

int LevelCompleteController::ComputeReward(int crew, std::int32_t carReward) {
    // Each step rounds to single precision: one crew member on 333 pays 399, not 400.
    const float bonus = static_cast<float>(crew) * kCrewBonus;
    const float factor = bonus + 1.0f;
    const float reward = factor * static_cast<float>(carReward);
    // 2147483648 is the first float above the int range, and converting it would be undefined, so
    // the reward is capped before the cast. The negated comparison also catches NaN.
    if (!(reward < 2147483648.0f))
        return std::numeric_limits<int>::max();
    if (!(reward > -2147483648.0f))
        return std::numeric_limits<int>::min();
    // The cast drops the fraction instead of rounding: 399.6 would become 399.
    return static_cast<int>(reward);
}

// May run again while the panel is open. The texts and the noted balance are then refreshed, and
// the reward is worked out anew unless it has been multiplied.
void LevelCompleteController::InitView1(Wallet* wallet, engine::Handle<Car> car, int level) {
    currentLvl = level;
    // Once paid, the panel is on its way out; once multiplied, the earned reward stands.
    if (paid_)
        return;

    std::string multiplier = kDefaultMultiplier;
    if (SDKInitializer* front = SDKInitializer::Instance()) {
        auto [found, value] = front->TryGetRemoteVariable(kMultiplierKey);
        if (found && !value.empty())
            multiplier = std::move(value);
    }
    // The number used for paying and the text put on the button must agree, so bad remote text
    // replaces both with the default.
    if (std::optional<int> parsed = ParseMultiplier(multiplier)) {
        multiplyValue = *parsed;
    } else {
        engine().log.Error("level complete: remote variable " + std::string(kMultiplierKey) +
                           " is not a positive whole number (\"" + multiplier + "\"); using " +
                           kDefaultMultiplier);
        multiplier = kDefaultMultiplier;
        // The 2 applies only if kDefaultMultiplier itself does not parse.
        multiplyValue = ParseMultiplier(multiplier).value_or(2);
    }

    // Null when the car is gone; the panel then shows an empty name, a time of 0 and a reward of
    // 0.
    Car* stolen = car.get();
    if (!multiplied_) {
        int crew = ReadPref(engine().prefs(), PrefKeys::CrewMates);
        if (crew < 0) {
            engine().log.Error("level complete: preference " +
                               std::string(PrefKeys::CrewMates.name) + " is negative (" +
                               std::to_string(crew) + "); counting no crew");
            crew = 0;
        }
        rewards = ComputeReward(crew, stolen ? stolen->reward : 0);
    }

    if (view) {
        view->view1Data.Show();
        if (DebugSwitches::hideUI)
            view->MakeTransparent();
    }
    if (stolen)
        stolen->UnlockCarColor();

    if (view) {
        LevelCompleteView::View1Data& v1 = view->view1Data;
        // OnMultiplyDone switches this button off, and a repeated call must not bring it back.
        if (!multiplied_)
            SetButtonObjectActive(v1.multiplyBtn, true);
        SetText(v1.cardName, stolen ? stolen->carDetails.CarInfoName : std::string());
        SetText(v1.reward, std::to_string(rewards));
        SetText(v1.timeLeft, "TIME: " + FormatGrouped(stolen ? stolen->alarmTime : 0.0f) + "s");
        SetText(v1.multiplyText, multiplier + "X CASH");
        SetText(v1.currentMoney, std::to_string(wallet ? wallet->StandardCurrency() : 0));
    }
    const std::int64_t balance = wallet ? wallet->StandardCurrency() : 0;
    // Keeps the low 32 bits of the balance, so 3000000000 becomes -1294967296. This is the balance
    // before the reward; Next and OnMultiplyDone add to it.
    currCash = static_cast<std::int32_t>(static_cast<std::uint32_t>(balance & 0xffffffffLL));
}

void LevelCompleteController::InitView2() {
    if (view) {
        view->view2Data.Show();
        if (DebugSwitches::hideUI)
            view->MakeTransparent();
    }
    // The flag is false for the panel's ordinary opening and true when the bonus video has been
    // rewarded.
    GameEvents::Publish(GameEvents::UpdateProgress{false});
}

// Reached from the next button and, after a multiplied reward, from NextAfter; whichever comes
// first pays.
void LevelCompleteController::Next() {
    if (paid_)
        return;
    // Set before any event goes out, so a handler that leads back here cannot pay a second time.
    paid_ = true;
    cashPanelLock_.Hold();
    if (view) {
        LevelCompleteView::View1Data& v1 = view->view1Data;
        if (v1.anim)
            v1.anim->SetTrigger("Exit");
        SetActive(v1.moneyVfx, true);
    }
    // The top bar counts in 32 bits; the sum wraps as the balance's low half does.
    const auto newCash = static_cast<std::int32_t>(static_cast<std::uint32_t>(currCash) +
                                                   static_cast<std::uint32_t>(rewards));
    GameEvents::Publish(GameEvents::UpdateCash{currCash, newCash});
    // The wallet gets the amount and not the new total, so the 32-bit wrap above does not reach
    // it.
    GameEvents::Publish(GameEvents::AddToWallet{std::int64_t{rewards}, std::nullopt});
}

// Next only starts the panel's exit; the panel is hidden here, when CashViewClose arrives.
void LevelCompleteController::CloseEvent() {
    if (view)
        view->view1Data.Hide();
    GameEvents::Publish(GameEvents::LevelComplete1Closed{});
}

void LevelCompleteController::OnProgressBarFilled(const GameEvents::ProgressBarFilled& msg) {
    // The toast belongs to the progress panel: a bar that fills after the player left it would
    // leave the toast over the home screen's buttons.
    if (left_)
        return;
    ShowUnlockToast(msg.unlockIcon, msg.unlockName);
}

void LevelCompleteController::ShowUnlockToast(const engine::Sprite* icon, const std::string& name) {
    if (!unlockToastView)
        return;
    UnlockToastView& toast = *unlockToastView;
    if (toast.claimBtn) {
        // One listener, however often the bar fills in this visit.
        toast.claimBtn->onClick.RemoveAllListeners();
        toast.claimBtn->onClick.AddListener([this] {
            // The claim tap comes later, so the toast and the view are checked again instead of
            // relying on the checks made when it was shown.
            if (unlockToastView)
                unlockToastView->Hide();
            // Claiming acts as a press of the panel's next button. It goes through the button's
            // event, so Next2 and any other listener on it run.
            if (view && view->view2Data.nextBtn)
                view->view2Data.nextBtn->onClick.Invoke();
        });
    }
    toast.Show();
    if (toast.unlockIcon)
        toast.unlockIcon->sprite = icon;
    if (toast.unlockName)
        toast.unlockName->text = name;
}

void LevelCompleteController::Next2() {
    if (left_)
        return;
    // The next button, the toast's claim and the delayed Next2After all lead here; the first one
    // closes the panel and the rest return above.
    left_ = true;
    progressPanelLock_.Hold();
    if (unlockToastView)
        unlockToastView->Hide();
    if (view)
        view->view2Data.Hide();
    // Goes out before the home view is shown: HomeViewController sets toStreetView on it, which
    // makes the next start reload the game.
    GameEvents::Publish(GameEvents::SetStreetView{});
    GameEvents::Publish(GameEvents::MovePlayerToGarage{});
    // After a completed day the extra cash view takes the place of the home view, so ShowHomeView
    // is not published from here.
    if (dayCompleted)
        GameEvents::Publish(GameEvents::ShowExtraCashView{});
    else
        GameEvents::Publish(GameEvents::ShowHomeView{});

    if (SDKInitializer* front = SDKInitializer::Instance()) {
        const AnalyticsParams params{
            {"Level", AnalyticsValue(std::int64_t{currentLvl})},
            {"win", AnalyticsValue(true)},
            {"totalLevelsCompleted",
             AnalyticsValue(std::int64_t{ReadPref(engine().prefs(), PrefKeys::LevelsComplete)})}};
        front->SendAnalyticsEvent("Level Complete", params, false);
    }

    if (view) {
        if (view->musicManager)
            view->musicManager->PlayMusic(MusicManager::kGameMusic);
        if (view->outroAS)
            view->outroAS->Stop();
        SetActive(view->garageCharacters, false);
    }
}

void LevelCompleteController::OnMultiplyRewardsTapped() {
    StartVideo(Video::Multiply);
}

void LevelCompleteController::OnBonusProgressTapped() {
    StartVideo(Video::Bonus);
}

void LevelCompleteController::StartVideo(Video video) {
    const bool bonus = video == Video::Bonus;
    // Paid, or on the way out: the panel's video is no longer on offer.
    if (bonus ? left_ : (paid_ || multiplied_))
        return;
    RewardedOffer::Ask ask;
    ask.placement = bonus ? kBonusPlacement : kMultiplyPlacement;
    ask.params = {{"Level", AnalyticsValue(std::int64_t{currentLvl})}};
    // Both buttons of the panel are handed to the offer, so the next button is covered along with
    // the one that was tapped.
    if (view) {
        if (bonus)
            ask.inert = {view->view2Data.bonusProgBtn, view->view2Data.nextBtn};
        else
            ask.inert = {view->view1Data.multiplyBtn, view->view1Data.nextBtn};
    }
    // The reward may come after the panel has moved on, so both handlers look at the flags again
    // instead of relying on the check above.
    if (bonus)
        ask.grant = [this] { OnBonusDone(); };
    else
        ask.grant = [this] { OnMultiplyDone(); };
    offer_.Show(engine().time, std::move(ask));
}

void LevelCompleteController::OnMultiplyDone() {
    // Two videos asked for (the first closed before its reward, which came after all): the
    // cash is multiplied once.
    if (multiplied_) {
        engine().log.Info(
            "level complete: the cash was multiplied already; a second multiply "
            "reward adds nothing");
        return;
    }
    // Multiplied in 64 bits and then clamped: 3 times 1000000000 gives 2147483647 rather than an
    // overflow.
    const std::int32_t multipliedReward =
        ClampToInt32(std::int64_t{multiplyValue} * std::int64_t{rewards});
    if (paid_) {
        // Collected before the reward came (the video was closed first): the rest is paid now.
        multiplied_ = true;
        // Only the difference is still owed. With a balance of 100, a reward of 50 and a
        // multiplier of 3, Next has already paid 50; here extra is 100 and the shown balance goes
        // from 150 to 250.
        const std::int64_t extra = std::int64_t{multipliedReward} - rewards;
        const auto prev = static_cast<std::int32_t>(static_cast<std::uint32_t>(currCash) +
                                                    static_cast<std::uint32_t>(rewards));
        const auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(prev) +
                                                    static_cast<std::uint32_t>(extra));
        rewards = multipliedReward;
        GameEvents::Publish(GameEvents::UpdateCash{prev, next});
        GameEvents::Publish(GameEvents::AddToWallet{extra, std::nullopt});
        return;
    }
    // The payment happens by itself: the panel stays dead until it leaves.
    cashPanelLock_.Hold();
    if (view) {
        LevelCompleteView::View1Data& v1 = view->view1Data;
        // Must run while rewards still holds the old amount, which is where the count starts; it
        // is overwritten below.
        StartCoroutine(CountTo(engine(), rewards, multipliedReward, v1.reward, kCountDelay,
                               kCountSeconds, std::string(), std::string()),
                       "LevelComplete.CountReward");
        SetButtonObjectActive(v1.multiplyBtn, false);
    }
    // Next pays whatever rewards holds, so the new amount has to be in place before the delayed
    // call runs.
    rewards = multipliedReward;
    multiplied_ = true;
    StartCoroutine(NextAfter(kAfterVideoSeconds), "LevelComplete.NextAfter");
}

void LevelCompleteController::OnBonusDone() {
    // Paid even when it comes after the player left the panel: the progress is kept.
    if (!left_)
        progressPanelLock_.Hold();
    GameEvents::Publish(GameEvents::UpdateProgress{true});
}

engine::Task LevelCompleteController::NextAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    // Does nothing if the reward has been paid by then, as Next checks paid_.
    Next();
}

engine::Task LevelCompleteController::Next2After(float seconds) {
    co_await engine::WaitSeconds(seconds);
    Next2();
}

// Counts a label from start to target over countDuration seconds, after an optional delay. The
// label handle and the strings are taken by value because the task outlives the call; the engine
// is a reference and must outlive the task. The label is checked after each wait, since it may go
// while the count runs.
engine::Task LevelCompleteController::CountTo(engine::Engine& engine, std::int64_t start,
                                              std::int64_t target,
                                              engine::Handle<engine::Text> text, float delay,
                                              float countDuration, std::string prefix,
                                              std::string suffix) {
    engine.log.Debug("Current: " + std::to_string(start) + ", NEW: " + std::to_string(target));
    if (delay > 0)
        co_await engine::WaitSeconds(delay);
    const auto from = static_cast<double>(start);
    const auto to = static_cast<double>(target);
    float timer = 0;
    // Shows the starting value at once, before the first frame passes. With a duration of 0 or
    // less, this and the loop are skipped and only the final text is written.
    if (timer < countDuration && text) {
        ShowCount(*text, from, prefix, suffix);
        Vibrations::LightVibration(engine);
    }
    while (timer < countDuration) {
        co_await engine::NextFrame();
        timer += engine.time.deltaTime();
        if (timer < countDuration && text) {
            // A straight line between the two amounts: from 100 to 300, a quarter of the way
            // through, the label shows 150.
            ShowCount(*text, from + (to - from) * static_cast<double>(timer / countDuration),
                      prefix, suffix);
            Vibrations::LightVibration(engine);
        }
    }
    // The last text is made from the integer target, so it is exact whatever the frame times or
    // the rounding of the steps before it.
    if (text) {
        text->text = prefix;
        text->text += std::to_string(target);
        text->text += suffix;
    }
}

}  // namespace game
