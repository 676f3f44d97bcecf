/*
 * Turns the drawn square into finished icons, in the order cut, shrink, write. CutToShape measures
 * how far each pixel centre lies from a rounded outline and derives both the transparency and the
 * gold rim from that one distance. Shrink then averages whole blocks of the large picture, so
 * edges smoothed there stay smooth at small sizes. Bad dimensions throw, while a failed write is
 * returned as false.
 */
#include "tools/icon/IconImage.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace tools {

namespace {

constexpr float kCornerRadius = 0.19f;  // of the side, like the launchers' rounded icons
constexpr float kRimWidth = 0.035f;
constexpr float kRim[3] = {255, 199, 64};  // the interface's gold

// Signed distance from the rounded square's outline, in pixels (negative inside).
float OutlineDistance(float x, float y, float size) {
    const float r = kCornerRadius * size;
    const float half = size * 0.5f;
    // How far the point lies past the spot where the corner's arc begins, on each axis. With size
    // 100, r is 19 and that spot is 31 from the centre; the point (0.5, 50) gives qx 18.5 and qy
    // -31, so the distance is 18.5 - 19 = -0.5, half a pixel inside.
    const float qx = std::abs(x - half) - (half - r);
    const float qy = std::abs(y - half) - (half - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Rounds to the nearest whole number and clamps, so a value just outside 0 to 255 cannot wrap
// round.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

IconImage CutToShape(int size, const std::vector<std::uint8_t>& rgb) {
    if (size <= 0 || rgb.size() != static_cast<std::size_t>(size) * size * 3)
        throw std::invalid_argument("icon: the drawn picture is not a square of RGB pixels");
    IconImage out{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    const float side = static_cast<float>(size);
    const float rim = kRimWidth * side;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d =
                OutlineDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, side);
            // Coverage falls from 1 to 0 over the one pixel around the outline: 1 at d = -0.5, one
            // half at 0, and 0 at 0.5.
            const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
            // The same ramp at the rim's inner edge: 0 deeper than rim + 0.5 pixels, 1 from rim -
            // 0.5 outwards.
            const float rimCover = std::clamp(d + rim + 0.5f, 0.0f, 1.0f);
            const std::size_t i = static_cast<std::size_t>(y) * size + x;
            for (int c = 0; c < 3; ++c) {
                const float drawn = rgb[i * 3 + c];
                out.rgba[i * 4 + c] = Byte(drawn + (kRim[c] - drawn) * rimCover);
            }
            out.rgba[i * 4 + 3] = Byte(alpha * 255);
        }
    }
    return out;
}

IconImage Shrink(const IconImage& image, int size) {
    // The zero test comes first because the remainder would divide by it. Enlarging a picture is
    // refused too, as 32 % 64 leaves 32.
    if (size <= 0 || image.size % size != 0)
        throw std::invalid_argument("icon: " + std::to_string(image.size) +
                                    " pixels do not shrink evenly to " + std::to_string(size));
    const int step = image.size / size;
    IconImage out{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int sy = y * step; sy < (y + 1) * step; ++sy) {
                for (int sx = x * step; sx < (x + 1) * step; ++sx) {
                    const std::size_t i = (static_cast<std::size_t>(sy) * image.size + sx) * 4;
                    // With a step of 2, one opaque pixel and three clear ones keep the opaque
                    // colour in full, and the alpha becomes 255 / 4, rounded to 64.
                    const double a = image.rgba[i + 3];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += image.rgba[i + c] * a;
                    sum[3] += a;
                }
            }
            const std::size_t o = (static_cast<std::size_t>(y) * size + x) * 4;
            for (int c = 0; c < 3; ++c)
                out.rgba[o + c] = sum[3] > 0 ? Byte(static_cast<float>(sum[c] / sum[3])) : 0;
            out.rgba[o + 3] = Byte(static_cast<float>(sum[3] / (step * step)));
        }
    }
    return out;
}

bool WriteIconPng(const std::string& path, const IconImage& image, std::string& error) {
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!stbi_write_png(path.c_str(), image.size, image.size, 4, image.rgba.data(),
                        image.size * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace tools
