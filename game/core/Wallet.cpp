/*
 * Keeps two 64-bit balances in memory and mirrors them to the preferences as decimal text. Init
 * loads both balances and only then subscribes, so an event changes a loaded value. From there the
 * add and subtract events go through Change, which stops at the ends of the range, and
 * SaveCurrency then writes both balances. A balance whose stored text could not be read is held
 * back from saving until something changes it.
 */
#include "game/core/Wallet.h"

#include <charconv>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace game {
namespace {

// Exactly the text std::to_string writes: an optional minus sign and digits, nothing else.
std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use: "12x" yields 12 with ptr short of
    // end, and a number past 64 bits sets ec; both are refused.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

}  // namespace

void Wallet::Init(engine::PrefsStore& prefs, engine::Log& log) {
    prefs_ = &prefs;
    log_ = &log;
    InitializeCurrency();
    // Bound to this wallet, not to the bus: the game manager that holds it can die before the
    // next scene load disposes the bus.
    addSubscription_.Disconnect();
    subtractSubscription_.Disconnect();
    addSubscription_ = GameEvents::Receive<GameEvents::AddToWallet>()->Subscribe(
        [this](const GameEvents::AddToWallet& evnt) { OnAddToWallet(evnt); });
    subtractSubscription_ = GameEvents::Receive<GameEvents::SubstractFromWallet>()->Subscribe(
        [this](const GameEvents::SubstractFromWallet& evnt) { OnSubstractFromWallet(evnt); });
}

void Wallet::InitializeCurrency() {
    Load(standardCurrency_, PrefKeys::StandardCurrency, defStandard);
    Load(premiumCurrency_, PrefKeys::PremiumCurrency, defPremium);
}

void Wallet::Load(Balance& balance, PrefKeys::StringKey key, const std::string& defaultText) {
    const std::string text = ReadPref(*prefs_, key, defaultText);
    if (auto value = ParseDecimal(text)) {
        balance = {*value, false};
        return;
    }
    // A missing key also reads as the default text, so this tells whether the unreadable text came
    // from the save or from the authored default.
    const bool stored = HasPref(*prefs_, key);
    const std::int64_t fallback = ParseDecimal(defaultText).value_or(0);
    std::string line = "Wallet: ";
    line += stored ? "the stored \"" : "the default of \"";
    line.append(key.name);
    line += "\" is \"" + text + "\", not a decimal 64-bit integer; the balance counts from " +
            std::to_string(fallback);
    if (stored)
        line += " and the stored text is kept until that balance changes";
    log_->Error(line);
    balance = {fallback, stored};
}

void Wallet::SaveCurrency() {
    Save(standardCurrency_, PrefKeys::StandardCurrency);
    Save(premiumCurrency_, PrefKeys::PremiumCurrency);
}

void Wallet::Save(const Balance& balance, PrefKeys::StringKey key) {
    // Before Init there is nowhere to write, so the balance stays in memory only.
    if (!prefs_ || balance.keepStoredText)
        return;
    WritePref(*prefs_, key, std::to_string(balance.value));
}

void Wallet::Change(Balance& balance, PrefKeys::StringKey key, std::int64_t amount, bool add) {
    std::int64_t result = 0;
    const bool overflow = add ? __builtin_add_overflow(balance.value, amount, &result)
                              : __builtin_sub_overflow(balance.value, amount, &result);
    if (overflow) {
        // A hand-edited balance at the edge of the range: stop there rather than wrap to the
        // other end.
        const bool up = add == (amount > 0);
        // Adding 5 near the top gives up = true and the maximum; subtracting 5 near the bottom
        // gives false and the minimum; subtracting -5 near the top gives true again.
        result = up ? std::numeric_limits<std::int64_t>::max()
                    : std::numeric_limits<std::int64_t>::min();
        if (log_)
            log_->Warning("Wallet: \"" + std::string(key.name) + "\" " +
                          std::to_string(balance.value) + (add ? " + " : " - ") +
                          std::to_string(amount) + " is out of range; the balance stays at " +
                          std::to_string(result));
    }
    balance.value = result;
    // Any change, even by 0, gives up the unreadable text: with "12x" stored and a default of 100,
    // adding 5 makes the next save write "105".
    balance.keepStoredText = false;
}

void Wallet::SetWalletBalance(std::int64_t balance) {
    standardCurrency_ = {balance, false};
    SaveCurrency();
}

void Wallet::OnAddToWallet(const GameEvents::AddToWallet& evnt) {
    if (evnt.standard)
        Change(standardCurrency_, PrefKeys::StandardCurrency, *evnt.standard, true);
    if (evnt.premium)
        Change(premiumCurrency_, PrefKeys::PremiumCurrency, *evnt.premium, true);
    SaveCurrency();
}

void Wallet::OnSubstractFromWallet(const GameEvents::SubstractFromWallet& evnt) {
    if (evnt.standard)
        Change(standardCurrency_, PrefKeys::StandardCurrency, *evnt.standard, false);
    if (evnt.premium)
        Change(premiumCurrency_, PrefKeys::PremiumCurrency, *evnt.premium, false);
    // Carries the amounts taken off, not the new balances; a currency the event left out is left
    // out here too.
    GameEvents::Publish(GameEvents::UpdatedWallet{evnt.standard, evnt.premium});
    SaveCurrency();
}

}  // namespace game
