#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// A square RGBA picture with straight (not premultiplied) alpha, the top row first.
struct IconImage {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

// The drawn square cut to the icon's shape: a rounded square with a thin gold rim, transparent
// outside its corners (edges smoothed over a pixel).
IconImage CutToShape(int size, const std::vector<std::uint8_t>& rgb);
// `image` scaled down to `size` by averaging the source pixels under each one, weighted by
// their alpha so that the transparent corners do not darken the rim.
IconImage Shrink(const IconImage& image, int size);
// Writes a PNG; false, with the reason in `error`, when it cannot.
bool WriteIconPng(const std::string& path, const IconImage& image, std::string& error);

}  // namespace tools
