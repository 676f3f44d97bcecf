#pragma once

#include <string_view>

namespace game {

// Every preference key the game reads or writes, with the default every read uses. No other
// file spells a key.
namespace PrefKeys {

struct IntKey {
    std::string_view name;
    int defaultValue;
};

inline constexpr IntKey CurrentLvl{"CurrentLvl", 0};
inline constexpr IntKey LevelsComplete{"LevelsComplete", 0};
inline constexpr IntKey CurProg{"CurProg", 0};
inline constexpr IntKey Loading{"Loading", 0};
inline constexpr IntKey OBDone{"OBDone", 0};
inline constexpr IntKey missionStartOB{"missionStartOB", 0};

}  // namespace PrefKeys
}  // namespace game

namespace game {

template <class Store>
int ReadPref(const Store& store, PrefKeys::IntKey key) {
    return store.GetInt(key.name, key.defaultValue);
}

template <class Store>
void WritePref(Store& store, PrefKeys::IntKey key, int value) {
    store.SetInt(key.name, value);
}

}  // namespace game
