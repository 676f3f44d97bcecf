#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

// Records every line a Log writes while it is alive, for tests that check what was reported.
// The Log must outlive the capture.
class LogCapture {
public:
    struct Line {
        Log::Level level;
        std::string text;
    };

    explicit LogCapture(Log& log);
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    const std::vector<Line>& Lines() const { return lines_; }
    // True when some line contains `text`.
    bool Contains(std::string_view text) const;
    // True when some line of exactly this level contains `text`.
    bool Contains(Log::Level level, std::string_view text) const;
    int Count(Log::Level level) const;
    void Clear() { lines_.clear(); }

private:
    Log& log_;
    Log::SinkId sink_;
    std::vector<Line> lines_;
};

}  // namespace engine
