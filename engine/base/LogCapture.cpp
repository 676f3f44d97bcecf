/*
 * Registers a sink that copies each line into a list, which tests then search by text or count by
 * level.
 */
#include "engine/base/LogCapture.h"

namespace engine {

LogCapture::LogCapture(Log& log)
    : log_(log), sink_(log.AddSink([this](Log::Level level, std::string_view text) {
          // Copies the text, since the view may not outlive the call.
          lines_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() {
    // The sink holds this object's address, so it has to go before lines_ is destroyed.
    log_.RemoveSink(sink_);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const Line& line : lines_) {
        // An empty text matches as soon as one line exists.
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogCapture::Contains(Log::Level level, std::string_view text) const {
    for (const Line& line : lines_) {
        if (line.level == level && line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int LogCapture::Count(Log::Level level) const {
    int count = 0;
    for (const Line& line : lines_) {
        count += line.level == level ? 1 : 0;
    }
    return count;
}

}  // namespace engine
