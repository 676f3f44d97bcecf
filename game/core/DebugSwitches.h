#pragma once

namespace game {

// The game manager's build-time debug switches, never changed at run time. They sit below every
// subsystem because the screens and the hotwire view read them too.
struct DebugSwitches {
    static constexpr bool hideUI = false;
    static constexpr bool useDebugLevel = false;
    static constexpr int debugLevel_0_to_4 = 0;
    static constexpr bool useSpecificBackground = false;
    static constexpr int debugBackground_2_to_9 = 2;
    static constexpr bool useGreenScreen = false;
    static constexpr bool useDebugMoneyBalance = false;
    static constexpr long long moneyBalance = 0;
    static constexpr bool unlockAllCars = false;
};

// What one load of the game scene leaves for the next: the only state that survives a reload.
struct NextLoad {
    // The next load shows the garage home menu instead of the brief.
    static inline bool showHome = true;
};

}  // namespace game
