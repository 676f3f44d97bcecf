#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace engine {

class GlFunctions;

// Frames as PNG files: reads the window's framebuffer back and writes it with stb_image_write.
class ScreenshotWriter {
public:
    // Opaque RGB pixels, the top row first (as image files and viewers expect).
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgb;
    };

    // The default framebuffer's pixels as drawn so far this frame: call it before the swap,
    // after which the back buffer's contents are undefined.
    static Image ReadBack(const GlFunctions& gl, int width, int height);
    // Writes `image` to `path`, making its folder; false, with the reason in `error`, when it
    // cannot.
    static bool WritePng(const std::string& path, const Image& image, std::string& error);
    // A name not taken yet in `folder`: joyride-YYYYmmdd-HHMMSS.png (local time), then -2, -3...
    // for more shots within the same second.
    static std::string NextPath(const std::string& folder, std::time_t when);
};

}  // namespace engine
