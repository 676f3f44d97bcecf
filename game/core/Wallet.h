#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Connection.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"

namespace engine {
class PrefsStore;
class Log;
}  // namespace engine

namespace game {

// The player's two balances, embedded in the game manager. Other components change them only
// through AddToWallet / SubstractFromWallet and read them through the two accessors. Every change
// is written through to "StandardCurrency" / "PremiumCurrency" as decimal text.
//
// A stored text that is not a decimal 64-bit integer (a hand-edited file) is logged as an error
// naming the key; that balance then counts from its default, and the stored text is left as it
// is until that balance really changes, so a save of the other balance never overwrites it.
// A change that would leave the 64-bit range stops at its limit, with a warning.
class Wallet {
public:
    // Authored defaults when nothing is stored.
    std::string defStandard = "0";
    std::string defPremium = "0";

    Wallet() = default;
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    std::int64_t StandardCurrency() const { return standardCurrency_.value; }
    std::int64_t PremiumCurrency() const { return premiumCurrency_.value; }

    // Once per load of the game scene, before anyone else subscribes to the bus.
    void Init(engine::PrefsStore& prefs, engine::Log& log);
    void InitializeCurrency();
    void SaveCurrency();
    void SetWalletBalance(std::int64_t balance);

    void OnAddToWallet(const GameEvents::AddToWallet& evnt);
    void OnSubstractFromWallet(const GameEvents::SubstractFromWallet& evnt);

private:
    struct Balance {
        std::int64_t value = 0;
        // The stored text did not parse and nothing has changed the balance since.
        bool keepStoredText = false;
    };

    void Load(Balance& balance, PrefKeys::StringKey key, const std::string& defaultText);
    void Save(const Balance& balance, PrefKeys::StringKey key);
    void Change(Balance& balance, PrefKeys::StringKey key, std::int64_t amount, bool add);

    engine::PrefsStore* prefs_ = nullptr;
    engine::Log* log_ = nullptr;
    Balance standardCurrency_;
    Balance premiumCurrency_;
    engine::Connection addSubscription_;
    engine::Connection subtractSubscription_;
};

}  // namespace game
