#pragma once

namespace game {

struct PhoneQuality {
    int level = 5;
    bool halfResolution = false;
    friend bool operator==(const PhoneQuality&, const PhoneQuality&) = default;
};

// The quality row of a phone whose screen is `w` x `h` pixels (as reported in the current
// orientation) with `memoryMb` megabytes of memory: the first matching row, from sharp screens
// with plenty of memory (level 5 at full resolution) down to small screens short of memory
// (level 1 at half resolution); anything no row describes gets level 5 at full resolution.
PhoneQuality PhoneQualityRow(int w, int h, int memoryMb);

}  // namespace game
