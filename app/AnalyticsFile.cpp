#include "app/AnalyticsFile.h"

#include <cmath>
#include <fstream>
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
    bytes_ = std::filesystem::file_size(path_, ec);
    if (ec)
        bytes_ = 0;
    if (bytes_ >= maxBytes_)
        Rotate();
    // A run killed in the middle of a line, or a full disk, leaves a fragment without its
    // newline: end it, so that it stays a line of its own and the next one parses.
    const bool torn = bytes_ > 0 && !EndsWithNewline();
    out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
    if (out_ && torn) {
        out_ << '\n';
        ++bytes_;
    }
    if (!out_) {
        failed_ = true;
        log_.Warning("analytics: cannot write " + path_.string() + "; events are dropped");
        return false;
    }
    return true;
}

bool AnalyticsFile::EndsWithNewline() const {
    std::ifstream in(path_, std::ios::binary);
    in.seekg(-1, std::ios::end);
    char last = '\n';
    return !in.get(last) || last == '\n';
}

void AnalyticsFile::Rotate() {
    out_.close();
    std::filesystem::path older = path_;
    older += ".1";
    std::error_code ec;
    std::filesystem::rename(path_, older, ec);
    if (ec) {
        log_.Warning("analytics: cannot move " + path_.string() + " to " + older.string() + " (" +
                     ec.message() + ")");
        return;
    }
    bytes_ = 0;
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
    const std::string text = AnalyticsLine(eventName, params, time_) + '\n';
    if (bytes_ > 0 && bytes_ + text.size() > maxBytes_) {
        Rotate();
        out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
    }
    // Flushed per line: a crash keeps every event sent before it.
    out_ << text << std::flush;
    bytes_ += text.size();
    if (!out_) {
        failed_ = true;
        out_.close();
        log_.Warning("analytics: writing " + path_.string() + " failed; events are dropped");
    }
}

}  // namespace app
