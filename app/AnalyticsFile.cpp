#include "app/AnalyticsFile.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace app {

AnalyticsFile::AnalyticsFile(std::filesystem::path dataDir, const engine::Time& time,
                             engine::Log& log)
    : path_(std::move(dataDir) / kFileName), time_(time), log_(log) {}

bool AnalyticsFile::Open() {
    if (out_.is_open())
        return true;
    if (failed_)
        return false;
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    out_.open(path_, std::ios::out | std::ios::app);
    if (!out_) {
        failed_ = true;
        log_.Warning("analytics: cannot write " + path_.string() + "; events are dropped");
        return false;
    }
    return true;
}

std::string AnalyticsLine(const std::string& eventName, const game::AnalyticsParams& params,
                          const engine::Time& time) {
    // Ordered, so each line reads in the order the game built it.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        std::visit([&, &k = key](const auto& v) { parameters[k] = v; }, value);
    nlohmann::ordered_json line;
    line["event"] = eventName;
    line["params"] = std::move(parameters);
    line["frame"] = time.frameCount();
    // Milliseconds are enough, and spare the reader the float's binary tail.
    line["time"] = std::round(static_cast<double>(time.unscaledTime()) * 1000.0) / 1000.0;
    // Which build sent it, so lines of runs before and after an update can be told apart.
    line["version"] = JOYRIDE_VERSION;
    return line.dump();
}

void AnalyticsFile::Send(const std::string& eventName, const game::AnalyticsParams& params) {
    if (!Open())
        return;
    // Flushed per line: a crash keeps every event sent before it.
    out_ << AnalyticsLine(eventName, params, time_) << '\n' << std::flush;
    if (!out_) {
        failed_ = true;
        out_.close();
        log_.Warning("analytics: writing " + path_.string() + " failed; events are dropped");
    }
}

}  // namespace app
