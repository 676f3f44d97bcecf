#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace engine {

// Where the engine and the game report what happens: a list of sinks that every line goes to.
// The console sink sends Warning and Error to stderr and Info to stdout; Debug reaches it only
// when verbose. Other sinks (a LogCapture in tests) see every line, Debug included. Lines may
// come from any thread; a sink must not log from inside its callback.
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;
    using SinkId = std::uint32_t;

    explicit Log(bool console = true);
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Debug(std::string_view message) { Write(Level::Debug, message); }
    void Info(std::string_view message) { Write(Level::Info, message); }
    void Warning(std::string_view message) { Write(Level::Warning, message); }
    void Error(std::string_view message) { Write(Level::Error, message); }
    void Write(Level level, std::string_view message);

    bool verbose() const { return verbose_; }
    void SetVerbose(bool verbose) { verbose_ = verbose; }
    bool console() const { return console_; }
    void SetConsole(bool console) { console_ = console; }

    SinkId AddSink(Sink sink);
    void RemoveSink(SinkId id);

    static std::string_view LevelName(Level level);

private:
    struct Entry {
        SinkId id;
        Sink sink;
    };

    void WriteConsole(Level level, std::string_view message) const;

    std::mutex mutex_;
    std::vector<Entry> sinks_;
    SinkId nextId_ = 1;
    std::atomic<bool> console_;
    std::atomic<bool> verbose_ = false;
};

}  // namespace engine
