#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

#include "common/OffscreenStreet.h"
#include "game/core/PrefKeys.h"

namespace {

double ResidentMb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

class FramePacing : public OffscreenStreet {};

}  // namespace

// Without a display to wait for (the offscreen driver, as screenshots and CI run), nothing
// throttles the frame loop but the drawing: frames made faster than a software rasterizer
// draws them must not pile up in its queue, each holding its memory.
TEST_F(FramePacing, FramesMadeFasterThanTheyAreDrawnDoNotPileUpInMemory) {
    Boot(540, 960);
    for (int i = 0; i < 60; ++i)
        Frame();
    const double settled = ResidentMb();
    for (int i = 0; i < 900; ++i)
        Frame();
    EXPECT_LT(ResidentMb() - settled, 40) << "resident " << settled << " MB after 60 frames";
}
