/*
 * Picks a quality level and resolution from screen size and memory by testing overlapping rows in
 * order.
 */
#include "game/util/PhoneQuality.h"

namespace game {

PhoneQuality PhoneQualityRow(int w, int h, int memoryMb) {
    const int m = memoryMb;
    if (w >= 1440 && h >= 2960 && m >= 2500)
        return {5, false};
    if ((w >= 1440 && h >= 2560 && m >= 2500) || (w >= 1080 && h >= 1920 && m >= 2500))
        return {5, true};
    // Order decides shared edges: 1080 x 1920 with 1500 MB also fits the three rows below, but
    // gets level 4 here.
    if (w >= 1080 && h >= 1920 && m >= 1500)
        return {4, true};
    if (w <= 1080 && h <= 1920 && m >= 1500)
        return {2, false};
    if (w >= 1080 && h >= 1920 && m <= 1500)
        return {2, true};
    if ((w <= 1080 && h <= 1920 && m <= 1500) || (w < 1080 && h < 1920 && m < 1024))
        return {1, true};
    return {5, false};
}

}  // namespace game
