#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// The part of a window a game draws in and takes touches from, in pixels from the window's
// bottom-left corner. A game made for one shape of screen gives the widest and the tallest
// shape it lays out well; a window beyond either shows the play area as large as it fits,
// centred, with a backdrop in the rest.
struct PlayArea {
    // Width over height; 0 leaves that side unbounded.
    struct Limits {
        float widest = 0;
        float tallest = 0;
    };

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PlayArea&, const PlayArea&) = default;

    static PlayArea Of(int windowWidth, int windowHeight, Limits limits) {
        const int w = std::max(windowWidth, 0);
        const int h = std::max(windowHeight, 0);
        if (w == 0 || h == 0)
            return {0, 0, w, h};
        const double aspect = static_cast<double>(w) / h;
        if (limits.widest > 0 && aspect > limits.widest) {
            const int width =
                std::clamp(static_cast<int>(std::lround(h * double{limits.widest})), 1, w);
            return {(w - width) / 2, 0, width, h};
        }
        if (limits.tallest > 0 && aspect < limits.tallest) {
            const int height =
                std::clamp(static_cast<int>(std::lround(w / double{limits.tallest})), 1, h);
            return {0, (h - height) / 2, w, height};
        }
        return {0, 0, w, h};
    }

    bool Fills(int windowWidth, int windowHeight) const {
        return x == 0 && y == 0 && width == windowWidth && height == windowHeight;
    }
    // Whether a point in window pixels (bottom-left origin) is inside, edges included.
    bool Contains(float px, float py) const {
        return px >= static_cast<float>(x) && px <= static_cast<float>(x + width) &&
               py >= static_cast<float>(y) && py <= static_cast<float>(y + height);
    }
};

}  // namespace engine
