#pragma once

#include <cstdint>

namespace game {

// The currency store, embedded in the game manager.
// Not built yet: loading, persistence and the wallet messages come later; the balances stay 0.
struct Wallet {
    std::int64_t standardBalance = 0;
    std::int64_t premiumBalance = 0;

    void Init() {}
    void SetWalletBalance(std::int64_t standard) { standardBalance = standard; }
};

}  // namespace game
