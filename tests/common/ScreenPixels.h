#pragma once

#include <stb/stb_image.h>  // implemented once per test program (ScreenshotTest.cpp, QualityLevelsTest.cpp)

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

// Sum of the channel differences of two colours.
// The buttons' green and the rewards' gold, as the picture tests read them.
inline bool IsGreen(engine::Color c) {
    return c.g > c.r + 0.25f && c.g > c.b + 0.2f;
}
inline bool IsGold(engine::Color c) {
    return c.r > 0.75f && c.g > 0.55f && c.b < 0.45f;
}

inline float ColorDistance(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Relative luminance of a colour and the contrast ratio of two (1 to 21), as for text on its
// panel.
inline float Luminance(engine::Color c) {
    auto lin = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
inline float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A saved frame read back as RGB, for cheap checks on what a screen shows.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // y counted from the bottom, as on screen.
    const unsigned char* At(int x, int y) const {
        return &rgb[3 * static_cast<std::size_t>((height - 1 - y) * width + x)];
    }
    // Mean colour of the square of side 2 * half + 1 round (x, y); black when it is off the frame.
    engine::Color Mean(int x, int y, int half) const {
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int py = y - half; py <= y + half; ++py) {
            for (int px = x - half; px <= x + half; ++px) {
                if (px < 0 || py < 0 || px >= width || py >= height)
                    continue;
                for (int c = 0; c < 3; ++c)
                    sum[c] += At(px, py)[c] / 255.0;
                ++n;
            }
        }
        if (n == 0)
            return {0, 0, 0, 1};
        return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
                static_cast<float>(sum[2] / n), 1};
    }
    // Mean luminance of the whole frame, 0 (black) to 1 (white), from every fourth pixel.
    float Brightness() const {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < height; y += 4) {
            for (int x = 0; x < width; x += 4) {
                const unsigned char* p = At(x, y);
                sum += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
                ++n;
            }
        }
        return n > 0 ? static_cast<float>(sum / n) : 0.0f;
    }
    engine::Color Mean(engine::Vector2 at, int half = 2) const {
        return Mean(static_cast<int>(at.x), static_cast<int>(at.y), half);
    }
    // How many of a coarse grid's cells differ from the first: a blank frame has none.
    int DistinctCells() const {
        const engine::Color first = Mean(width / 16, height / 16, 4);
        int distinct = 0;
        for (int gy = 1; gy < 8; ++gy) {
            for (int gx = 1; gx < 8; ++gx) {
                const engine::Color c = Mean(width * gx / 8, height * gy / 8, 4);
                if (ColorDistance(c, first) > 0.05f)
                    ++distinct;
            }
        }
        return distinct;
    }
    // Mean step between neighbouring pixels over a band of rows: edges and texture raise it,
    // a blur flattens it.
    double LocalContrast(int y0, int y1) const {
        double sum = 0;
        long n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x + 1 < width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    sum += std::abs(At(x + 1, y)[c] - At(x, y)[c]) +
                           std::abs(At(x, y + 1)[c] - At(x, y)[c]);
                }
                ++n;
            }
        }
        return sum / static_cast<double>(n);
    }
};

// The PNG at `png`, or an empty picture when it cannot be read.
inline Pixels LoadPixels(const std::filesystem::path& png) {
    Pixels p;
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + 3 * p.width * p.height);
        stbi_image_free(data);
    }
    return p;
}

// A point inside a control's rectangle, as shares of it from its bottom-left corner, in pixels.
inline engine::Vector2 Inside(const engine::GameObject& go, float u, float v) {
    const auto corners = engine::RectTransform::Of(go)->GetWorldCorners();
    return corners[0] + (corners[2] - corners[0]) * engine::Vector2(u, v);
}
