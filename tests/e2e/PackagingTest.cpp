#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::vector<int> kIconSizes = {16, 24, 32, 48, 64, 128, 256, 512};

struct Ran {
    int exitCode;
    std::string out;  // standard output and error together
};

// Runs `command` under sh, capturing what it prints.
Ran Shell(const std::string& command) {
    Ran r{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return r;
    std::array<char, 4096> buffer;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        r.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The width and height of a PNG file, from its header; 0 x 0 when it is not one.
std::pair<int, int> PngSize(const fs::path& file) {
    const std::string bytes = ReadAll(file);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return {0, 0};
    const auto be32 = [&bytes](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// The files every install carries, relative to its prefix.
std::vector<std::string> InstalledFiles() {
    std::vector<std::string> files = {"bin/joyride", "share/applications/joyride.desktop"};
    for (const auto& entry : fs::directory_iterator(fs::path(JOYRIDE_SOURCE_DIR) / "content/data"))
        files.push_back("share/joyride/data/" + entry.path().filename().string());
    for (const int size : kIconSizes) {
        const std::string side = std::to_string(size);
        files.push_back("share/icons/hicolor/" + side + "x" + side + "/apps/joyride.png");
    }
    return files;
}

// A fresh folder of this test's own, removed afterwards.
class Packaging : public ::testing::Test {
protected:
    const testutil::TempDir dir{"joyride-packaging"};
};

}  // namespace

// Installed into a prefix and moved elsewhere, the program finds its own data and plays: no
// path into the source or build tree is compiled in, and the working folder does not matter.
TEST_F(Packaging, InstalledProgramPlaysFromAnotherPrefixAndFolder) {
    const Ran install = Shell(std::string(CMAKE_COMMAND) + " --install " +
                              Quoted(JOYRIDE_BUILD_DIR) + " --prefix " + Quoted(dir / "prefix"));
    ASSERT_EQ(install.exitCode, 0) << install.out;
    for (const std::string& file : InstalledFiles())
        EXPECT_TRUE(fs::is_regular_file(dir / "prefix" / file)) << file;
    for (const int size : kIconSizes) {
        const std::string side = std::to_string(size);
        EXPECT_EQ(
            PngSize(dir / "prefix/share/icons/hicolor" / (side + "x" + side) / "apps/joyride.png"),
            std::make_pair(size, size));
    }
    const std::string desktop = ReadAll(dir / "prefix/share/applications/joyride.desktop");
    EXPECT_NE(desktop.find("\nCategories=Game;"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=joyride\n"), std::string::npos) << desktop;
    std::smatch exec;
    ASSERT_TRUE(std::regex_search(desktop, exec, std::regex("\nExec=joyride ([^\n]*)\n")))
        << desktop;

    const fs::path moved = dir / "moved";
    fs::copy(dir / "prefix", moved, fs::copy_options::recursive);
    fs::remove_all(dir / "prefix");
    const std::string binary = ReadAll(moved / "bin/joyride");
    EXPECT_EQ(binary.find(std::string(JOYRIDE_SOURCE_DIR) + "/content/data"), std::string::npos);
    fs::create_directories(dir / "work");
    const std::string inWork =
        "cd " + Quoted(dir / "work") +
        " && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME=" + Quoted(dir / "home") + " ";
    const std::string program = Quoted(moved / "bin/joyride");

    // The same data as the build tree's, read from the moved prefix.
    const Ran version = Shell(inWork + program + " --version");
    ASSERT_EQ(version.exitCode, 0) << version.out;
    const Ran built = Shell(std::string(JOYRIDE_BINARY) + " --version");
    ASSERT_EQ(built.exitCode, 0) << built.out;
    std::smatch data;
    ASSERT_TRUE(std::regex_match(
        version.out, data,
        std::regex("joyride " JOYRIDE_VERSION "\ndata ([0-9a-f]{12}) \\((.*)\\)\n")))
        << version.out;
    EXPECT_EQ(fs::path(data[2].str()), moved / "share/joyride/data");
    EXPECT_NE(built.out.find("data " + data[1].str() + " ("), std::string::npos) << built.out;

    // Two missions won by the autoplay player; the save goes to the default data folder.
    const Ran play = Shell(inWork + program + " --headless --autoplay --missions 2 --seed 1");
    ASSERT_EQ(play.exitCode, 0) << play.out;
    EXPECT_NE(play.out.find("mission 1: "), std::string::npos) << play.out;
    EXPECT_NE(play.out.find("mission 2: "), std::string::npos) << play.out;
    EXPECT_EQ(play.out.find("result=lost"), std::string::npos) << play.out;
    std::size_t won = 0;
    for (std::size_t at = play.out.find("result=won"); at != std::string::npos;
         at = play.out.find("result=won", at + 1))
        ++won;
    EXPECT_EQ(won, 2u) << play.out;
    EXPECT_TRUE(fs::is_regular_file(dir / "home/.local/share/joyride/prefs.json"));
    EXPECT_NE(ReadAll(dir / "home/.local/share/joyride/analytics.jsonl")
                  .find(R"("version":")" JOYRIDE_VERSION R"(")"),
              std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir / "work"));

    // The desktop entry's command starts the program (headless here: there is no display).
    const Ran fromMenu = Shell(inWork + "PATH=" + Quoted(moved / "bin") + ":\"$PATH\" joyride " +
                               exec[1].str() + " --frames 5 --data-dir " + Quoted(dir / "menu"));
    EXPECT_EQ(fromMenu.exitCode, 0) << fromMenu.out;
}

// The program copied alone, without its data, says where it looked and stops before touching
// the save; --content-dir still points it at data anywhere.
TEST_F(Packaging, ProgramWithoutItsDataSaysWhereItLookedAndContentDirOverrides) {
    fs::create_directories(dir / "lone/bin");
    fs::copy_file(JOYRIDE_BINARY, dir / "lone/bin/joyride");
    const std::string program = Quoted(dir / "lone/bin/joyride");
    const std::string save = " --data-dir " + Quoted(dir / "save");

    const Ran missing = Shell(program + " --headless --frames 5" + save);
    EXPECT_EQ(missing.exitCode, 2) << missing.out;
    EXPECT_EQ(missing.out, "joyride: no data assets beside the program: looked in " +
                               (dir / "lone/share/joyride/data").string() + " and " +
                               (dir / "lone/bin/share/joyride/data").string() +
                               " (--content-dir names another folder)\n");
    EXPECT_FALSE(fs::exists(dir / "save"));

    const Ran version = Shell(program + " --version");
    EXPECT_EQ(version.exitCode, 2);
    EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1), "joyride " JOYRIDE_VERSION "\n");

    const std::string content =
        " --content-dir " + Quoted(fs::path(JOYRIDE_SOURCE_DIR) / "content/data");
    const Ran played = Shell(program + " --headless --frames 5" + save + content);
    EXPECT_EQ(played.exitCode, 0) << played.out;
}

// The Debian package holds the installed tree under /usr and asks for the runtime libraries
// (never the -dev packages); the .tar.gz holds the same tree.
TEST_F(Packaging, DebianPackageListsTheTreeAndRuntimeDependencies) {
    if (Shell("command -v dpkg-deb").exitCode != 0)
        GTEST_SKIP() << "no dpkg-deb on this machine";
    const Ran pack =
        Shell(std::string(CPACK_COMMAND) + " -G 'DEB;TGZ' --config " +
              Quoted(fs::path(JOYRIDE_BUILD_DIR) / "CPackConfig.cmake") + " -B " + Quoted(dir));
    ASSERT_EQ(pack.exitCode, 0) << pack.out;
    const fs::path deb = dir / ("joyride_" JOYRIDE_VERSION "_amd64.deb");
    ASSERT_TRUE(fs::is_regular_file(deb)) << pack.out;

    const Ran fields = Shell("dpkg-deb -f " + Quoted(deb) + " Package Version Architecture");
    ASSERT_EQ(fields.exitCode, 0) << fields.out;
    EXPECT_EQ(fields.out, "Package: joyride\nVersion: " JOYRIDE_VERSION "\nArchitecture: amd64\n");
    const Ran depends = Shell("dpkg-deb -f " + Quoted(deb) + " Depends");
    ASSERT_EQ(depends.exitCode, 0) << depends.out;
    // "Depends: a (>= 1), b | c, d": the package names, versions and alternatives aside.
    std::set<std::string> names;
    std::istringstream items(depends.out);
    for (std::string item; std::getline(items, item, ',');) {
        std::istringstream words(item);
        std::string name;
        words >> name;
        names.insert(name);
    }
    for (const char* runtime :
         {"libsdl2-2.0-0", "libstdc++6", "libegl1", "libgles2", "libgl1", "fonts-dejavu-core"})
        EXPECT_EQ(names.count(runtime), 1u) << runtime << " in " << depends.out;
    for (const std::string& name : names)
        EXPECT_FALSE(name.ends_with("-dev")) << depends.out;

    const Ran listing = Shell("dpkg-deb -c " + Quoted(deb));
    ASSERT_EQ(listing.exitCode, 0) << listing.out;
    const Ran archive =
        Shell("tar -tzf " + Quoted(dir / ("joyride-" JOYRIDE_VERSION "-linux-x86_64.tar.gz")));
    ASSERT_EQ(archive.exitCode, 0) << archive.out;
    for (const std::string& file : InstalledFiles()) {
        EXPECT_NE(listing.out.find(" ./usr/" + file + "\n"), std::string::npos) << file;
        EXPECT_NE(archive.out.find("joyride-" JOYRIDE_VERSION "-linux-x86_64/" + file + "\n"),
                  std::string::npos)
            << file;
    }
    EXPECT_EQ(listing.out.find(JOYRIDE_SOURCE_DIR), std::string::npos);
}
