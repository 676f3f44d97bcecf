#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// What a hostile file is fed to: the save reader, and each data-asset loader.
enum class FuzzTarget {
    Prefs,
    CarDetails,
    Missions,
    Unlocks,
    Upgrades,
    DayPatterns,
    CarCollection
};

inline constexpr FuzzTarget kFuzzTargets[] = {
    FuzzTarget::Prefs,    FuzzTarget::CarDetails,  FuzzTarget::Missions,     FuzzTarget::Unlocks,
    FuzzTarget::Upgrades, FuzzTarget::DayPatterns, FuzzTarget::CarCollection};

// The file the target reads: "prefs.json", "missions_a.json"...
const char* FuzzFileName(FuzzTarget target);
// "prefs", "missions"...: the name of the fuzzer program and of its corpus folder.
const char* FuzzTargetName(FuzzTarget target);

// Feeds bytes to one reader as its file and judges the outcome. The only good outcomes are the
// file read, or refused with the clear error: for an asset one DataError line that names the
// file; for the save, one-line warnings, the original kept aside when it is set aside, and a
// save afterwards that reads back. A crash shows itself; anything else Run describes.
class DataFuzz {
public:
    // `scratch`: a folder of the caller's own, where the inputs are written; `dataDir`: the
    // shipped data assets, whose templates, sprites and car names the loaders look up.
    DataFuzz(std::filesystem::path scratch, const std::string& dataDir);
    ~DataFuzz();
    DataFuzz(const DataFuzz&) = delete;
    DataFuzz& operator=(const DataFuzz&) = delete;

    // Empty when the outcome was good; otherwise what was wrong with it.
    std::string Run(FuzzTarget target, std::string_view bytes);

private:
    std::string RunPrefs(std::string_view bytes);
    std::string RunAsset(FuzzTarget target, std::string_view bytes);

    struct Content;
    std::filesystem::path scratch_;
    std::unique_ptr<Content> content_;
};

// A deterministic mutator for the short fuzz pass that the tests run: byte flips, cuts,
// repeats, and hostile values (huge numbers, deep nesting, wrong types) put in place of values.
std::string Mutate(std::string_view seed, std::mt19937_64& random);

}  // namespace tools
