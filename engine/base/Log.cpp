/*
 * Sends each message to the console and then to the sinks in the order they were added. One mutex
 * covers writing, adding and removing, so sinks see one line at a time and run with the lock held.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace engine {

Log::Log(bool console) : console_(console) {}

void Log::Write(Level level, std::string_view message) {
    // The mutex is not recursive, so a sink that calls Write, AddSink or RemoveSink on this log
    // would lock it twice.
    std::lock_guard lock(mutex_);
    if (console_ && (level != Level::Debug || verbose_)) {
        WriteConsole(level, message);
    }
    for (const Entry& entry : sinks_) {
        entry.sink(level, message);
    }
}

void Log::WriteConsole(Level level, std::string_view message) const {
    // Info is the narrative of a run and stays unprefixed so headless output reads plainly.
    std::FILE* stream = level >= Level::Warning ? stderr : stdout;
    // Built whole so that prefix, text and newline go out in a single fwrite.
    std::string line;
    if (level != Level::Info) {
        line += LevelName(level);
        line += ": ";
    }
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

Log::SinkId Log::AddSink(Sink sink) {
    std::lock_guard lock(mutex_);
    const SinkId id = nextId_++;
    sinks_.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(SinkId id) {
    std::lock_guard lock(mutex_);
    // An unknown id removes nothing. Once the lock is held, no other thread is still inside the
    // sink.
    sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(),
                                [id](const Entry& entry) { return entry.id == id; }),
                 sinks_.end());
}

std::string_view Log::LevelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}

}  // namespace engine
