/*
 * Prices the briefcase of cash, shows it after a short delay and pays it at most once. Bus events
 * feed it: DayCompleted sets the day, SetExtraCashData the amount, and ShowExtraCashView writes
 * both into the labels, so the first two must come before the third. From there the video button
 * leads through the rewarded offer to OnExtraCashDone, which pays, while the other button leaves
 * without paying. The lock holds both buttons from leaving until the next showing.
 */
#include "game/meta/ExtraCashController.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/meta/ExtraCashView.h"

namespace game {

namespace {

constexpr const char* kPlacement = "CashBriefcase";

// The text the wallet writes: an optional minus sign and decimal digits.
std::optional<std::int64_t> ParseBalance(std::string_view text) {
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12a" stops early and is refused, and a number beyond 64
    // bits sets ec.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
    if (label)
        label->text = std::move(text);
}

}  // namespace

void ExtraCashController::Start() {
    GameEvents::Subscribe<GameEvents::DayCompleted>(
        *this, [this](const GameEvents::DayCompleted& msg) { currDay = msg.day; });
    GameEvents::Subscribe<GameEvents::ShowExtraCashView>(
        *this, [this](const GameEvents::ShowExtraCashView&) { OnShowExtraCashView(); });
    GameEvents::Subscribe<GameEvents::SetExtraCashData>(*this,
                                                        &ExtraCashController::OnSetExtraCash);
    // The subscriptions come first, so the day and the amount are tracked even without a view.
    if (!view)
        return;
    if (view->extraCashBtn) {
        view->extraCashBtn->onClick.RemoveAllListeners();
        view->extraCashBtn->onClick.AddListener([this] { OnExtraCashTapped(); });
    }
    if (view->loseItBtn) {
        view->loseItBtn->onClick.RemoveAllListeners();
        view->loseItBtn->onClick.AddListener([this] { OnLoseItTapped(); });
    }
    leavingLock_.SetControls({view->extraCashBtn, view->loseItBtn});
}

int ExtraCashController::ComputeExtraCash(int crew, std::int32_t baseCash) {
    // The tripled reward is a whole number; a reward beyond a third of the 32-bit range would
    // overflow it, so it is tripled in 64 bits and the briefcase capped at the range.
    const std::int64_t tripled = std::int64_t{baseCash} * kRewardMultiple;
    // A crew of 2 gives a factor of 1.4, so a car reward of 100 is tripled to 300 and becomes 420.
    // The cast at the end drops any fraction.
    const float factor = static_cast<float>(crew) * kCrewBonus + 1.0f;
    const float amount = factor * static_cast<float>(tripled);
    // Casting a float outside the int range is undefined, so the limits are tested first. The
    // bound is 2^31 because a float cannot hold 2147483647 exactly.
    if (!(amount < 2147483648.0f))
        return std::numeric_limits<int>::max();
    if (!(amount > -2147483648.0f))
        return std::numeric_limits<int>::min();
    return static_cast<int>(amount);
}

void ExtraCashController::OnSetExtraCash(const GameEvents::SetExtraCashData& msg) {
    int crew = ReadPref(engine().prefs(), PrefKeys::CrewMates);
    if (crew < 0) {
        engine().log.Error("extra cash: preference " + std::string(PrefKeys::CrewMates.name) +
                           " is negative (" + std::to_string(crew) + "); counting no crew");
        // A negative crew would push the factor below 1 and cut the reward; the stored value is
        // left alone.
        crew = 0;
    }
    // The label and the payout both read this field, so the player is paid the amount shown.
    extraCash = ComputeExtraCash(crew, msg.baseCash);
}

void ExtraCashController::OnShowExtraCashView() {
    if (view) {
        SetText(view->dayTxt, "DAY " + std::to_string(currDay));
        SetText(view->cashTxt, std::to_string(extraCash));
    }
    StartCoroutine(ShowAfter(kShowDelay), "ExtraCash.ShowAfter");
}

engine::Task ExtraCashController::ShowAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    // Released only after the delay, so the buttons stay locked until the offer is about to
    // appear.
    leavingLock_.Release();
    if (view)
        view->Show();
}

void ExtraCashController::OnExtraCashTapped() {
    if (paid_)
        return;
    RewardedOffer::Ask ask;
    ask.placement = kPlacement;
    ask.params = {{"Day", AnalyticsValue(std::int64_t{currDay})}};
    if (view)
        ask.inert = {view->extraCashBtn, view->loseItBtn};
    ask.grant = [this] { OnExtraCashDone(); };
    offer_.Show(engine().time, std::move(ask));
}

void ExtraCashController::OnExtraCashDone() {
    if (paid_) {
        // A second video paid too (the first was closed before its reward came): one briefcase.
        engine().log.Info(
            "extra cash: the briefcase was paid already; a second reward adds "
            "nothing");
        return;
    }
    // Set before anything is published, so a repeated grant stops at the check above. Nothing in
    // this class clears it.
    paid_ = true;
    // Read before AddToWallet goes out, so that `prev` is the balance without the briefcase. The
    // sum is done unsigned because signed overflow is undefined.
    const std::int32_t prev = StoredCash();
    // The top bar counts in 32 bits; the sum wraps as the balance's low half does.
    const auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(prev) +
                                                static_cast<std::uint32_t>(extraCash));
    GameEvents::Publish(GameEvents::UpdateCash{prev, next});
    GameEvents::Publish(GameEvents::AddToWallet{std::int64_t{extraCash}, std::nullopt});
    // A reward that comes after the player already left the offer pays without calling the
    // home again over whatever menu is open.
    const bool offerUp = view && view->bg && view->bg->activeSelf();
    // `offerUp` had to be read before this point, since Hide switches bg off and the home would
    // then never be called.
    leavingLock_.Hold();
    if (view)
        view->Hide();
    if (offerUp)
        GameEvents::Publish(GameEvents::ShowHomeView{});
}

void ExtraCashController::OnLoseItTapped() {
    leavingLock_.Hold();
    if (view)
        view->Hide();
    GameEvents::Publish(GameEvents::ShowHomeView{});
}

std::int32_t ExtraCashController::StoredCash() {
    const std::string text = ReadPref(engine().prefs(), PrefKeys::StandardCurrency);
    const std::optional<std::int64_t> balance = ParseBalance(text);
    if (!balance) {
        engine().log.Error("extra cash: preference " +
                           std::string(PrefKeys::StandardCurrency.name) + " is \"" + text +
                           "\", not a decimal 64-bit integer; the cash count starts from 0");
        return 0;
    }
    // A balance of 4294967301 counts as 5, and 3000000000 as -1294967296.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*balance & 0xffffffffLL));
}

}  // namespace game
