/*
 * Goes through a fixed set of preference keys and compares the type each value is stored in with
 * the type expected for that key. CheckIntKey and CheckTextKey leave missing and rightly typed
 * values alone; for the rest they log a warning and, where the value can be carried over, rewrite
 * it under the same key. Only keys named in CheckSavedTypes or in the lists it walks are examined,
 * so a new key has to be added there.
 */
#include "game/flow/SaveCheck.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/core/PrefKeys.h"
#include "game/meta/GarageUpgrades.h"

namespace game {

namespace {

using namespace PrefKeys;

// A key holds one type at a time and reading it as the other gives the default, so two reads
// with different defaults tell which type it holds.
bool HoldsInt(const engine::PrefsStore& prefs, std::string_view key) {
    // A stored 5 reads as 5 both times, while text reads as 0 and then 1. A missing key also gives
    // the two defaults and so looks like text, which is why callers ask HasKey first.
    return prefs.GetInt(key, 0) == prefs.GetInt(key, 1);
}

// Exactly what the game itself would write: an optional minus sign and digits.
template <class Int>
std::optional<Int> ParseDecimal(std::string_view text) {
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    Int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Leftover characters count as failure: "12abc" stops after 12 and is refused. So are " 12",
    // as from_chars skips no blanks, and a number too large for Int.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::string Quoted(std::string_view text) {
    return "\"" + engine::ShortText(text) + "\"";
}

void CheckIntKey(engine::PrefsStore& prefs, engine::Log& log, std::string_view key,
                 int defaultValue) {
    if (!prefs.HasKey(key) || HoldsInt(prefs, key))
        return;
    const std::string text = prefs.GetString(key);
    const std::string head =
        "save: " + Quoted(key) + " is the text " + Quoted(text) + ", not an integer; ";
    // The text "250" is stored back as the integer 250. Text such as "abc" falls through to the
    // warning below and nothing is written.
    if (const auto value = ParseDecimal<int>(text)) {
        log.Warning(head + "read as " + std::to_string(*value));
        prefs.SetInt(key, *value);
        return;
    }
    log.Warning(head + "the game counts the default " + std::to_string(defaultValue) +
                " and keeps the text until it changes that value");
}

void CheckTextKey(engine::PrefsStore& prefs, engine::Log& log, StringKey key, bool number) {
    if (!prefs.HasKey(key.name) || !HoldsInt(prefs, key.name))
        return;
    const int value = prefs.GetInt(key.name);
    const std::string head =
        "save: " + Quoted(key.name) + " is the integer " + std::to_string(value) + ", not text; ";
    if (number) {
        // A balance is decimal text only so that it can hold 64 bits; the number means the same.
        log.Warning(head + "read as \"" + std::to_string(value) + "\"");
        prefs.SetString(key.name, std::to_string(value));
        return;
    }
    log.Warning(head + "the game uses the default " + Quoted(key.defaultValue) +
                " and keeps the integer until it changes that value");
}

}  // namespace

void CheckSavedTypes(engine::PrefsStore& prefs, engine::Log& log) {
    for (const IntKey& key : {CurrentLvl,
                              LevelsComplete,
                              CurProg,
                              NextUnlockIndx,
                              CurrentDay,
                              CompletedPips,
                              ShowVIP,
                              CrewMates,
                              WaitNextDay,
                              MusicVolume,
                              EffectsVolume,
                              Rumble,
                              Vibration,
                              AnalyticsConsent,
                              AdvertisingConsent,
                              ConsentDialogDisplayed,
                              DirectToDataControl,
                              Loading,
                              OBDone,
                              ChipsReplaced}) {
        CheckIntKey(prefs, log, key.name, key.defaultValue);
    }
    for (const IntKey& key : FirstStartOnboardingKeys)
        CheckIntKey(prefs, log, key.name, key.defaultValue);
    // Upgrade keys are built from a family and an upgrade type, so each type has three keys to
    // check.
    for (GarageUpgradeType type : kGarageUpgradeTypes) {
        for (const UpgradeKeyFamily& family : {UpgradeLevel, UpgradeIsAd, UpgradeCount}) {
            const BuiltIntKey key = UpgradeKey(family, type);
            CheckIntKey(prefs, log, key.name, key.defaultValue);
        }
    }
    // The flag says whether an integer may be turned into text. It may for the two balances, where
    // 250 becomes "250"; for the date an integer is only reported and left in place.
    CheckTextKey(prefs, log, StandardCurrency, true);
    CheckTextKey(prefs, log, PremiumCurrency, true);
    CheckTextKey(prefs, log, FirstSessionDate, false);
}

}  // namespace game
