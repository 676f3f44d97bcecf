#pragma once

#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// Every preference key the game reads or writes, with the default every read uses. No other
// file spells a key. Flags are ints 0/1.
namespace PrefKeys {

struct IntKey {
    std::string_view name;
    int defaultValue;
};

struct StringKey {
    std::string_view name;
    std::string_view defaultValue;
};

// A key whose name is made at run time (a family member below); it owns its name.
struct BuiltIntKey {
    std::string name;
    int defaultValue;
};

// Mission flow, progress and economy.
inline constexpr IntKey CurrentLvl{"CurrentLvl", 0};
inline constexpr IntKey LevelsComplete{"LevelsComplete", 0};
inline constexpr IntKey CurProg{"CurProg", 0};
inline constexpr IntKey NextUnlockIndx{"NextUnlockIndx", 0};
inline constexpr IntKey CurrentDay{"CurrentDay", 1};
inline constexpr IntKey CompletedPips{"CompletedPips", 0};
inline constexpr IntKey ShowVIP{"ShowVIP", 0};
// A VIP video paid after the regular car was taken: the next brief gives the VIP car.
inline constexpr IntKey VIPEarned{"VIPEarned", 0};
// The wallet reads the balances with its own authored defaults; these are its "0"s.
inline constexpr StringKey StandardCurrency{"StandardCurrency", "0"};
inline constexpr StringKey PremiumCurrency{"PremiumCurrency", "0"};
inline constexpr IntKey CrewMates{"CrewMates", 0};
inline constexpr IntKey WaitNextDay{"WaitNextDay", 0};

// Settings, consent and services.
inline constexpr IntKey MusicVolume{"MusicVolume", 1};
inline constexpr IntKey EffectsVolume{"EffectsVolume", 1};
inline constexpr IntKey Rumble{"Rumble", 1};
inline constexpr IntKey Vibration{"Vibration", 1};
inline constexpr IntKey AnalyticsConsent{"AnalyticsConsent", 1};
inline constexpr IntKey AdvertisingConsent{"AdvertisingConsent", 1};
inline constexpr IntKey ConsentDialogDisplayed{"ConsentDialogDisplayed", 0};
inline constexpr IntKey DirectToDataControl{"DirectToDataControl", 0};
inline constexpr StringKey FirstSessionDate{"FirstSessionDate", ""};
inline constexpr IntKey Loading{"Loading", 0};
inline constexpr IntKey OBDone{"OBDone", 0};

// Onboarding hints: 1 once dismissed, or a count where noted.
inline constexpr IntKey missionStartOB{"missionStartOB", 0};
inline constexpr IntKey slimJimOpenOB{"slimJimOpenOB", 0};  // absent on a first start
inline constexpr IntKey breakWindowOB{"breakWindowOB", 0};
inline constexpr IntKey unscrewLidOB{"unscrewLidOB", 0};
inline constexpr IntKey wedgeLidOB{"wedgeLidOB", 0};  // count
inline constexpr IntKey highlightTimelineOB{"highlightTimelineOB", 0};
inline constexpr IntKey ignitionJamOB{"ignitionJamOB", 0};  // count
inline constexpr IntKey cutCableOB{"cutCableOB", 0};
inline constexpr IntKey cableDragOB{"cableDragOB", 0};
inline constexpr IntKey hackingToolOB{"hackingToolOB", 0};
inline constexpr IntKey ChipReplacementOB{"ChipReplacementOB", 0};
inline constexpr IntKey ChipsReplaced{"ChipsReplaced", 0};  // count of walkthroughs
inline constexpr IntKey blowtorchOB{"blowtorchOB", 0};
inline constexpr IntKey sliderHackOB{"sliderHackOB", 0};
inline constexpr IntKey pipePuzzleOB{"pipePuzzleOB", 0};

// What a first start writes as 0, in this order: every onboarding key except the walkthrough
// count.
inline constexpr std::array<IntKey, 14> FirstStartOnboardingKeys{
    missionStartOB,      slimJimOpenOB, breakWindowOB, wedgeLidOB,  unscrewLidOB,
    highlightTimelineOB, ignitionJamOB, cutCableOB,    cableDragOB, ChipReplacementOB,
    hackingToolOB,       sliderHackOB,  pipePuzzleOB,  blowtorchOB};

// A garage upgrade type's keys: the type name (`Decor`, `Furniture`, `Tools`) followed by a
// suffix, e.g. "Decor_Level".
struct UpgradeKeyFamily {
    std::string_view suffix;
    int defaultValue;

    BuiltIntKey For(std::string_view upgradeType) const {
        std::string name(upgradeType);
        name.append(suffix);
        return {std::move(name), defaultValue};
    }
};

inline constexpr UpgradeKeyFamily UpgradeLevel{"_Level", 0};
inline constexpr UpgradeKeyFamily UpgradeIsAd{"_IsAd", 0};
inline constexpr UpgradeKeyFamily UpgradeCount{"_Count", 0};

// Flag: that colour of that car model is unlocked. The car's display name followed by the
// colour index in decimal, no separator, no leading zeros ("Roadster" + 12 -> "Roadster12").
inline BuiltIntKey CarColorUnlocked(std::string_view carInfoName, int colorIndex) {
    std::string name(carInfoName);
    name += std::to_string(colorIndex);
    return {std::move(name), 0};
}

// Flag: the crew member with this scene-object name is unlocked.
inline BuiltIntKey CrewMemberUnlocked(std::string_view objectName) {
    return {std::string(objectName), 0};
}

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

template <class Store>
int ReadPref(const Store& store, const PrefKeys::BuiltIntKey& key) {
    return store.GetInt(key.name, key.defaultValue);
}

template <class Store>
void WritePref(Store& store, const PrefKeys::BuiltIntKey& key, int value) {
    store.SetInt(key.name, value);
}

template <class Store>
std::string ReadPref(const Store& store, PrefKeys::StringKey key) {
    return store.GetString(key.name, key.defaultValue);
}

// Reads with a default other than the table's (the wallet's authored defaults).
template <class Store>
std::string ReadPref(const Store& store, PrefKeys::StringKey key, std::string_view defaultValue) {
    return store.GetString(key.name, defaultValue);
}

template <class Store>
void WritePref(Store& store, PrefKeys::StringKey key, std::string_view value) {
    store.SetString(key.name, value);
}

template <class Store, class Key>
bool HasPref(const Store& store, const Key& key) {
    return store.HasKey(key.name);
}

// A counter read from the save plus `by`: it stops at the top of the range rather than wrap to a
// negative value that would then be saved.
constexpr int CountUp(int value, int by = 1) {
    return value > std::numeric_limits<int>::max() - by ? std::numeric_limits<int>::max()
                                                        : value + by;
}

}  // namespace game
