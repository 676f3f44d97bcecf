/*
 * Copies the window's pixels into memory, saves such an image as a PNG and finds a free name for
 * it. The three functions share no state, and the image and path pass between them through the
 * caller. An unusable size gives an empty image from ReadBack, which WritePng refuses with an
 * error.
 */
#include "engine/platform/gl/ScreenshotWriter.h"

#include <filesystem>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/platform/gl/GlFunctions.h"

namespace engine {

namespace fs = std::filesystem;

ScreenshotWriter::Image ScreenshotWriter::ReadBack(const GlFunctions& gl, int width, int height) {
    Image image;
    if (width <= 0 || height <= 0)
        return image;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgba(w * h * 4);
    // The renderer may have left its own target bound; the window's frame is framebuffer 0.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The buffer has no room for padding between rows: an alignment of 8 left set elsewhere would
    // pad rows of odd width and overrun it. The setting stays at 1 afterwards.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    image.width = width;
    image.height = height;
    image.rgb.resize(w * h * 3);
    // GL's rows start at the bottom; alpha is dropped because the window shows none.
    for (std::size_t y = 0; y < h; ++y) {
        // With h = 3, output row 0 reads GL row 2, and output row 2 reads GL row 0.
        const std::uint8_t* src = rgba.data() + (h - 1 - y) * w * 4;
        std::uint8_t* dst = image.rgb.data() + y * w * 3;
        for (std::size_t x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return image;
}

bool ScreenshotWriter::WritePng(const std::string& path, const Image& image, std::string& error) {
    // stb trusts the sizes it is given, so a short pixel buffer must be refused here.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3) {
        error = "no image to write";
        return false;
    }
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent and needs no folder. A folder that already exists is not an
    // error.
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            error = "cannot make " + parent.string() + ": " + ec.message();
            return false;
        }
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(),
                        image.width * 3)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string ScreenshotWriter::NextPath(const std::string& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("joyride-") + stamp;
    fs::path candidate = fs::path(folder) / (base + ".png");
    // The name is not reserved: until a file is written there, a second call within the same
    // second returns the same path.
    for (int n = 2; fs::exists(candidate); ++n)
        candidate = fs::path(folder) / (base + "-" + std::to_string(n) + ".png");
    return candidate.string();
}

}  // namespace engine
