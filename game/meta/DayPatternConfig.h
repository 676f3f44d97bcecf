#pragma once

#include <string>
#include <vector>

namespace game {

// The missions of every day from `fromDay` to `toDay` (both inclusive).
struct DayPattern {
    int fromDay = 1;
    int toDay = 1;
    int missionsPerDay = 1;
};

// The authored day patterns, in the order they are searched. Once loaded the list is never
// empty and every pattern covers at least one day with 1..kMaxMissionsPerDay missions.
struct DayPatternConfig {
    // The home screen's pip row is built for at most this many missions a day.
    static constexpr int kMaxMissionsPerDay = 10;

    std::vector<DayPattern> dayPatterns;

    // The largest `missionsPerDay` of the list: how many pips the row needs.
    int MostMissionsPerDay() const;
};

// Reads `path` ({"dayPatterns": [{"fromDay", "toDay", "missionsPerDay"}, ...]}). A broken file
// throws DataError naming the file and the field:
// `day_patterns.json: dayPatterns[1].missionsPerDay: 0 is not an integer from 1 to 10`.
DayPatternConfig LoadDayPatternConfig(const std::string& path);

}  // namespace game
