/*
 * Runs the game binary as a child process and checks its screenshot option from outside, by exit
 * code, saved PNG and error output. Each test gets a folder named after it for the game's data,
 * the picture and err.txt, and TearDown deletes it. Errors returns what the latest Run wrote, as
 * each Run overwrites the file.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include "common/TempDir.h"

namespace fs = std::filesystem;

namespace {

class Screenshot : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = testutil::KeptTempDir(
            "joyride-shot-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game with no display, as CI does; the exit code. Error output goes to err.txt.
    int Run(const std::string& args) const {
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(JOYRIDE_BINARY) +
                                " --data-dir " + (dir / "data").string() + " " + args +
                                " >/dev/null 2>" + (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        // system() gives a wait status, not an exit code. Anything but a normal exit becomes -1,
        // which matches neither the 0 nor the 1 the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() const {
        std::ifstream in(dir / "err.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

TEST_F(Screenshot, SavesTheLastFrameAtTheAskedSize) {
    const fs::path png = dir / "out.png";
    ASSERT_EQ(Run("--screenshot " + png.string() + " --frames 5 --size 270x480"), 0);
    int width = 0, height = 0, channels = 0;
    // The final 3 asks for RGB whatever the file holds, which the three-byte step below relies on.
    unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no readable PNG at " << png;
    EXPECT_EQ(width, 270);
    EXPECT_EQ(height, 480);
    // A frame that was drawn: a failed read-back or a missing clear comes out black.
    long lit = 0;
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* p = pixels + i * 3;
        lit += (p[0] | p[1] | p[2]) != 0;
    }
    stbi_image_free(pixels);
    // Of 129600 pixels, more than 64800 must have a channel above zero.
    EXPECT_GT(lit, width * height / 2);
}

TEST_F(Screenshot, AnUnwritablePathExitsOneAndSaysWhy) {
    // A plain file stands where a folder is needed, so creating one beneath it fails even for a
    // user whom permissions would not stop.
    const fs::path notAFolder = dir / "file";
    std::ofstream(notAFolder) << "x";
    EXPECT_EQ(Run("--screenshot " + (notAFolder / "out.png").string()), 1);
    EXPECT_NE(Errors().find("joyride: no screenshot: cannot make"), std::string::npos) << Errors();
}
