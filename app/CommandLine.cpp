#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

const std::string& ValueOf(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size())
        throw UsageError(args[i] + " needs a value");
    return args[++i];
}

long long ParseInteger(const std::string& flag, const std::string& text, long long min) {
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || value < min) {
        throw UsageError(flag + ": " + text + " is not a whole number of at least " +
                         std::to_string(min));
    }
    return value;
}

}  // namespace

Options ParseCommandLine(const std::vector<std::string>& args) {
    Options opts;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            opts.headless = true;
        } else if (a == "--help" || a == "-h") {
            opts.help = true;
        } else if (a == "--verbose") {
            opts.verbose = true;
        } else if (a == "--data-dir") {
            opts.dataDir = ValueOf(args, i);
            if (opts.dataDir.empty())
                throw UsageError("--data-dir: the folder name is empty");
        } else if (a == "--content-dir") {
            opts.contentDir = ValueOf(args, i);
        } else if (a == "--seed") {
            opts.seed = static_cast<std::uint64_t>(ParseInteger(a, ValueOf(args, i), 0));
        } else if (a == "--frames") {
            opts.frames = ParseInteger(a, ValueOf(args, i), 0);
        } else if (a == "--fixed-dt") {
            const std::string& text = ValueOf(args, i);
            char* end = nullptr;
            const float dt = std::strtof(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !std::isfinite(dt) || dt <= 0 || dt > 1) {
                throw UsageError("--fixed-dt: " + text + " is not a frame time in seconds (0..1]");
            }
            opts.fixedDt = dt;
        } else {
            throw UsageError("unknown option " + a + " (see --help)");
        }
    }
    return opts;
}

std::string UsageText() {
    return "usage: joyride [options]\n"
           "  --headless          run without a window\n"
           "  --data-dir DIR      folder for prefs.json and logs (default: " +
           DefaultDataDir() +
           ")\n"
           "  --content-dir DIR   read the data assets (missions, cars) from DIR\n"
           "  --seed S            seed of the random generator (default 0)\n"
           "  --frames N          stop after N frames\n"
           "  --fixed-dt SECONDS  frame time of headless runs (default 0.0166667)\n"
           "  --verbose           print debug log lines\n"
           "  --help              this text\n";
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/joyride";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/joyride";
    }
    return "data";
}

}  // namespace app
