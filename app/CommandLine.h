#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// A command line the program cannot run with; main prints it on one line and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    bool headless = false;
    bool help = false;
    bool verbose = false;
    std::string dataDir;     // empty: the default data folder
    std::string contentDir;  // empty: the game's own data assets
    std::uint64_t seed = 0;
    std::optional<long long> frames;  // headless: frames to run
    float fixedDt = 1.0f / 60;        // the frame delta of headless runs
};

Options ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// $XDG_DATA_HOME/joyride, else ~/.local/share/joyride, else ./data.
std::string DefaultDataDir();

}  // namespace app
