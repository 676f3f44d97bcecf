#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/services/ServiceBackends.h"

namespace engine {
class Log;
class Time;
}  // namespace engine

namespace app {

// One event as analytics.jsonl has it: {"event": NAME, "params": {...}, "frame": N, "time":
// SECONDS, "version": V}, without the line break.
std::string AnalyticsLine(const std::string& eventName, const game::AnalyticsParams& params,
                          const engine::Time& time);

// The local analytics service: appends every event to analytics.jsonl in the data folder, one
// JSON object a line: {"event": NAME, "params": {...}, "frame": N, "time": SECONDS,
// "version": PROGRAM_VERSION}. Parameters keep their JSON types and their order. The file is
// opened at the first event, so a run that sends nothing leaves none behind; a file that cannot
// be written is reported once and the events are dropped, never an error for the game. A
// fragment left by a killed run is ended with a newline before anything is appended, and the
// file is bounded: past maxBytes it becomes analytics.jsonl.1 (replacing the older one) and a new
// file starts.
class AnalyticsFile : public game::AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // Some 40,000 events: years of play.
    static constexpr std::uintmax_t kDefaultMaxBytes = 8u << 20;

    AnalyticsFile(std::filesystem::path dataDir, const engine::Time& time, engine::Log& log);

    void Send(const std::string& eventName, const game::AnalyticsParams& params) override;

    const std::filesystem::path& path() const { return path_; }
    void SetMaxBytesForTesting(std::uintmax_t bytes) { maxBytes_ = bytes; }

private:
    bool Open();
    bool EndsWithNewline() const;
    void Rotate();

    std::filesystem::path path_;
    const engine::Time& time_;
    engine::Log& log_;
    std::ofstream out_;
    bool failed_ = false;
    std::uintmax_t bytes_ = 0;
    std::uintmax_t maxBytes_ = kDefaultMaxBytes;
};

}  // namespace app
