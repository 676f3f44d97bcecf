/*
 * Checks where log lines go: to captures, to added sinks and to the console streams. Most tests
 * read the lines back through a LogCapture attached to the log, while the console tests redirect
 * stdout and stderr around the calls. The Format helper is tested here too.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Format.h"
#include "engine/base/LogCapture.h"

namespace engine {
namespace {

TEST(Log, CaptureRecordsEveryLineWithItsLevel) {
    Log log(false);
    LogCapture capture(log);
    log.Debug("d");
    log.Info("i");
    log.Warning("prefs.json: bad");
    log.Error("e");
    ASSERT_EQ(4u, capture.Lines().size());
    EXPECT_EQ(Log::Level::Debug, capture.Lines()[0].level);
    EXPECT_EQ("prefs.json: bad", capture.Lines()[2].text);
    // The search matches part of a line. With a level given, level and text must match on the same
    // line.
    EXPECT_TRUE(capture.Contains("json: b"));
    EXPECT_TRUE(capture.Contains(Log::Level::Warning, "bad"));
    EXPECT_FALSE(capture.Contains(Log::Level::Error, "bad"));
    EXPECT_EQ(1, capture.Count(Log::Level::Error));
}

TEST(Log, CaptureDetachesWhenDestroyed) {
    Log log(false);
    LogCapture outer(log);
    {
        LogCapture inner(log);
        log.Info("both");
        EXPECT_TRUE(inner.Contains("both"));
    }
    // Would write through a dead capture if it were still attached.
    log.Info("outer only");
    // The outer capture got both lines, so removing the inner one left it attached.
    EXPECT_EQ(2u, outer.Lines().size());
}

TEST(Log, ConsoleSendsWarningsToStderrAndInfoToStdout) {
    Log log;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Debug lines stay hidden until SetVerbose(true), so this one must reach neither stream. Info
    // lines carry no prefix.
    log.Debug("hidden detail");
    log.Info("mission 1 started");
    log.Warning("low fuel");
    log.Error("broken");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ("mission 1 started\n", out);
    EXPECT_EQ("warning: low fuel\nerror: broken\n", err);
}

TEST(Log, VerboseConsoleShowsDebugLines) {
    Log log;
    log.SetVerbose(true);
    testing::internal::CaptureStdout();
    log.Debug("detail");
    EXPECT_EQ("debug: detail\n", testing::internal::GetCapturedStdout());
}

TEST(Log, RemovedSinkStopsReceiving) {
    Log log(false);
    int calls = 0;
    // The sink refers to a local variable, so it must not be called after that variable is gone.
    const Log::SinkId id = log.AddSink([&calls](Log::Level, std::string_view) { ++calls; });
    log.Info("one");
    log.RemoveSink(id);
    log.Info("two");
    EXPECT_EQ(1, calls);
}

// Placeholders without an argument stay in the text, and surplus arguments are ignored.
TEST(Log, FormatFillsPlaceholdersInOrder) {
    EXPECT_EQ("3 of 4.5 \"x\"", Format("{} of {} \"{}\"", 3, 4.5f, "x"));
    EXPECT_EQ("no args {}", Format("no args {}"));
    EXPECT_EQ("a", Format("a", 1, 2));
}

}  // namespace
}  // namespace engine
