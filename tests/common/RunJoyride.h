#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

// For end-to-end suites (they define JOYRIDE_BINARY): the game program run with no display.
namespace testutil {

struct RunResult {
    int status = -1;  // the exit code; -1 when it did not exit by itself
    std::string out;  // stdout and stderr together
};

inline RunResult RunJoyride(const std::string& args) {
    RunResult r;
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(JOYRIDE_BINARY) + " " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe)
        return r;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()))
        r.out += buffer.data();
    const int status = pclose(pipe.release());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testutil
