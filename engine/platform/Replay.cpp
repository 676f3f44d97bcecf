/*
 * Turns play into text lines, reads such text back with every field checked, and feeds the result
 * to the engine in place of live input. The recorder and the player both hang on the frame's order
 * of calls: the platform is pumped, then asked for the frame time, then the engine's step calls
 * BeforeInput, and questions to Answer during that step belong to the frame BeforeInput just set.
 * Recording keeps only what changed, so playback carries the last frame time forward and matches
 * lines to frames by number. ReadReplay enforces the ordering that lets the player walk frames and
 * answers with one index each.
 */
#include "engine/platform/Replay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/base/Format.h"
#include "engine/base/JsonFile.h"
#include "engine/platform/Engine.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Written into the header and compared for equality by ReadReplay, so raising it makes recordings
// with the old number unreadable.
constexpr int kFormat = 1;
// Far above a long session's recording; a bigger file is not one of ours.
constexpr std::size_t kMaxLineBytes = 1 << 20;
// 1 GiB, checked against the size on disk before ReadReplay loads the whole file into memory.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;

// Must stay the inverse of KindOf: a kind added here but not there makes recordings that
// ReadReplay refuses. A kind missing here is written as a move.
char KindLetter(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::Down:
            return 'd';
        case InputEvent::Kind::Move:
            return 'm';
        case InputEvent::Kind::Up:
            return 'u';
        case InputEvent::Kind::Cancel:
            return 'c';
        case InputEvent::Kind::Back:
            return 'b';
    }
    return 'm';
}

// Compares the whole string, so "" or "dd" gives nullopt just as an unknown letter does, and
// ReadReplay reports it with the line number.
std::optional<InputEvent::Kind> KindOf(const std::string& letter) {
    if (letter == "d")
        return InputEvent::Kind::Down;
    if (letter == "m")
        return InputEvent::Kind::Move;
    if (letter == "u")
        return InputEvent::Kind::Up;
    if (letter == "c")
        return InputEvent::Kind::Cancel;
    if (letter == "b")
        return InputEvent::Kind::Back;
    return std::nullopt;
}

// Shortest text that reads back as the same float.
void AppendFloat(std::string& out, float value) {
    char buffer[32];
    // Nine significant digits tell any two floats apart, so 1.0f / 60 is written as 0.0166666675
    // and reads back bit for bit. Fewer digits would let a replay drift from the recorded play.
    const int n = std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    out.append(buffer, static_cast<std::size_t>(n));
}

void AppendInt(std::string& out, long long value) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%lld", value);
    out.append(buffer, static_cast<std::size_t>(n));
}

// The recorder writes no nesting deeper than an event in its list.
constexpr int kMaxDepth = 4;

// Being noreturn, it lets callers use a value right after checking it. ReplayError is not a
// Json::exception, so one thrown inside ReadReplay's try block passes its catch and keeps its own
// wording.
[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
    throw ReplayError(Format("{}: line {}: {}", path, line, what));
}

float FiniteFloat(const Json& v, const std::string& path, int line, const char* field) {
    if (!v.is_number())
        Fail(path, line, Format("\"{}\" is not a number", field));
    const double d = v.get<double>();
    // The range is tested while the value is still a double, because narrowing a double beyond
    // float's range is undefined. 1e39, for one, is refused here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail(path, line, Format("\"{}\" is out of range", field));
    return static_cast<float>(d);
}

long long FrameNumber(const Json& v, const std::string& path, int line, const char* field) {
    // 3.0 is refused since it parses as a floating-point number. Zero passes, as a recording
    // closed before its first frame ends with 0; the caller refuses it for a frame line.
    if (!v.is_number_integer() || v.get<long long>() < 0)
        Fail(path, line, Format("\"{}\" is not a frame number", field));
    return v.get<long long>();
}

}  // namespace

ReplayRecorder::ReplayRecorder(const std::string& path, const ReplayHeader& header) : path_(path) {
    // Binary mode keeps each line end a single '\n' byte, which is what ReadReplay splits on.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        throw ReplayError(Format("{}: cannot be written ({})", path, std::strerror(errno)));
    Json files = Json::object();
    for (const auto& [name, text] : header.files)
        files[name] = text;
    const Json head = {{"joyride-replay", kFormat},
                       {"game", header.game},
                       {"data", header.data},
                       {"seed", header.seed},
                       {"files", files}};
    // Invalid UTF-8 in a hand-edited file is kept as it is, byte for byte.
    line_ = head.dump(-1, ' ', false, Json::error_handler_t::replace);
    WriteLine();
    line_.reserve(512);
}

ReplayRecorder::~ReplayRecorder() {
    Finish();
}

void ReplayRecorder::WriteLine() {
    line_.push_back('\n');
    // After the first failure nothing more is written. A later line would join onto the
    // half-written one and make ReadReplay reject the file, while a cut last line is simply left
    // out.
    if (!failed_ && (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size() ||
                     std::fflush(file_) != 0))
        failed_ = true;  // what was written stays readable; the game plays on
    // BeforeInput appends to line_ without clearing it, so it must be empty between lines.
    line_.clear();
}

void ReplayRecorder::BeforeInput(long long frame, float realDelta, Input& input) {
    // Set before the early return, so that Answer and Finish have the right number on frames that
    // get no line.
    frame_ = frame;
    // An exact comparison, since a replay has to step with the very same value. The -1 that the
    // last values start from makes the first frame write its time and size.
    const bool newDelta = realDelta != lastDelta_;
    const bool newSize = input.screenWidth() != lastWidth_ || input.screenHeight() != lastHeight_;
    // Only looked at here: the events stay pending, and the engine's input takes them when its own
    // frame begins, right after this call.
    const auto& events = input.pending();
    if (!newDelta && !newSize && events.empty())
        return;
    line_ += "{\"f\":";
    AppendInt(line_, frame);
    if (newDelta) {
        line_ += ",\"dt\":";
        AppendFloat(line_, realDelta);
        lastDelta_ = realDelta;
    }
    if (newSize) {
        line_ += ",\"s\":[";
        AppendInt(line_, input.screenWidth());
        line_ += ',';
        AppendInt(line_, input.screenHeight());
        line_ += ']';
        lastWidth_ = input.screenWidth();
        lastHeight_ = input.screenHeight();
    }
    if (!events.empty()) {
        line_ += ",\"e\":[";
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (i > 0)
                line_ += ',';
            line_ += "[\"";
            line_ += KindLetter(events[i].kind);
            line_ += "\",";
            AppendFloat(line_, events[i].position.x);
            line_ += ',';
            AppendFloat(line_, events[i].position.y);
            line_ += ']';
        }
        line_ += ']';
    }
    line_ += '}';
    WriteLine();
}

std::string ReplayRecorder::Answer(std::string_view channel, std::string live) {
    if (!file_)
        return live;
    // A frame's own line comes before its answers, because BeforeInput runs first in the step.
    // Answers asked for before the first step carry frame 0, which ReadReplay accepts and the
    // player matches while it has played none.
    const Json answer = {{"f", frame_}, {"a", channel}, {"v", live}};
    line_ = answer.dump(-1, ' ', false, Json::error_handler_t::replace);
    WriteLine();
    return live;
}

void ReplayRecorder::Finish() {
    if (!file_)
        return;
    line_ = "{\"end\":";
    AppendInt(line_, frame_);
    line_ += '}';
    WriteLine();
    std::fclose(file_);
    // A null file makes a second Finish, such as the destructor's, do nothing, and makes Answer
    // pass values through unrecorded.
    file_ = nullptr;
}

ReplayFile ReadReplay(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (ec)
        throw ReplayError(Format("{}: cannot be read ({})", path, ec.message()));
    if (bytes > kMaxFileBytes)
        throw ReplayError(Format("{}: is {} bytes, larger than any recording", path, bytes));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ReplayError(Format("{}: cannot be read", path));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    ReplayFile replay;
    std::size_t at = 0;
    int line = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            break;  // the last line was cut short while it was written
        const std::string_view body(text.data() + at, end - at);
        at = end + 1;
        ++line;
        if (body.size() > kMaxLineBytes)
            Fail(path, line, "is too long");
        if (replay.finished)
            Fail(path, line, "comes after the closing line");
        Json j;
        if (JsonError error; !ParseJson(body, j, error, kMaxDepth)) {
            // The shared reader refuses deep nesting before parsing, with its own wording.
            const bool deep = error.reason.rfind("arrays and objects nested deeper", 0) == 0;
            Fail(path, line, deep ? "is nested deeper than a recording's lines" : "is not JSON");
        }
        if (!j.is_object())
            Fail(path, line, "is not a JSON object");
        // The at() and get() calls below throw on a missing field or a wrong type, and the catch
        // at the end turns that into a ReplayError with the line number.
        try {
            if (line == 1) {
                if (!j.contains("joyride-replay"))
                    Fail(path, line, "is not the header of a recording of play");
                if (j["joyride-replay"] != kFormat)
                    Fail(path, line, "is a recording in another format");
                ReplayHeader& h = replay.header;
                h.game = j.at("game").get<std::string>();
                h.data = j.at("data").get<std::string>();
                h.seed = j.at("seed").get<std::uint64_t>();
                for (const auto& [name, content] : j.at("files").items())
                    h.files[name] = content.get<std::string>();
                continue;
            }
            if (j.contains("end")) {
                replay.lastFrame = FrameNumber(j["end"], path, line, "end");
                replay.finished = true;
                continue;
            }
            const long long frame = FrameNumber(j.at("f"), path, line, "f");
            // Zero before any frame line, so the first one must be numbered 1 or higher.
            const long long last = replay.frames.empty() ? 0 : replay.frames.back().frame;
            if (j.contains("a")) {
                if (frame < last)
                    Fail(path, line, "answers for a frame already played");
                replay.answers.push_back(
                    {frame, j["a"].get<std::string>(), j.at("v").get<std::string>()});
                continue;
            }
            // Strictly rising numbers are what ReplayPlayer relies on. With 5 listed after 7, it
            // would wait for a frame already gone by and never reach the later input.
            if (frame <= last)
                Fail(path, line, Format("frame {} comes after frame {}", frame, last));
            ReplayFrame f;
            f.frame = frame;
            if (j.contains("dt")) {
                const float dt = FiniteFloat(j["dt"], path, line, "dt");
                if (!(dt >= 0))
                    Fail(path, line, "\"dt\" is negative");
                f.dt = dt;
            }
            if (j.contains("s")) {
                const Json& s = j["s"];
                // The integer checks come before the reads. The cap of 65536 a side also makes the
                // narrowing to int below lossless.
                if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() ||
                    !s[1].is_number_integer() || s[0].get<long long>() < 0 ||
                    s[1].get<long long>() < 0 || s[0].get<long long>() > 1 << 16 ||
                    s[1].get<long long>() > 1 << 16)
                    Fail(path, line, "\"s\" is not a screen size");
                f.size = std::pair{s[0].get<int>(), s[1].get<int>()};
            }
            if (j.contains("e")) {
                if (!j["e"].is_array())
                    Fail(path, line, "\"e\" is not a list of events");
                for (const Json& e : j["e"]) {
                    if (!e.is_array() || e.size() != 3 || !e[0].is_string())
                        Fail(path, line, "an event is not [kind, x, y]");
                    const auto kind = KindOf(e[0].get<std::string>());
                    if (!kind)
                        Fail(path, line, "an event has an unknown kind");
                    f.events.push_back({*kind, Vector2(FiniteFloat(e[1], path, line, "x"),
                                                       FiniteFloat(e[2], path, line, "y"))});
                }
            }
            replay.frames.push_back(std::move(f));
        } catch (const Json::exception& e) {
            Fail(path, line, Format("a field is missing or of the wrong type ({})", e.what()));
        }
    }
    // Counts whole lines only, so a file holding just a header without its newline ends up here
    // too.
    if (line == 0)
        throw ReplayError(Format("{}: is empty", path));
    replay.lines = line;
    if (!replay.finished) {
        const long long lastFrameLine = replay.frames.empty() ? 0 : replay.frames.back().frame;
        const long long lastAnswer = replay.answers.empty() ? 0 : replay.answers.back().frame;
        // Without a closing line the length is taken from what was kept: a last frame line of 12
        // and a last answer on 15 give 15 frames to play.
        replay.lastFrame = std::max(lastFrameLine, lastAnswer);
    } else if (!replay.frames.empty() && replay.frames.back().frame > replay.lastFrame) {
        throw ReplayError(Format("{}: line {}: ends before its last frame {}", path, line,
                                 replay.frames.back().frame));
    }
    return replay;
}

ReplayPlayer::ReplayPlayer(ReplayFile replay, Platform* inner)
    : replay_(std::move(replay)), inner_(inner) {}

bool ReplayPlayer::PumpEvents(Engine& engine) {
    // The window is pumped first even on a replay, so closing it still ends the run. Live events
    // it feeds are dropped later in BeforeInput.
    if (inner_ && !inner_->PumpEvents(engine))
        return false;
    return !done();
}

float ReplayPlayer::FrameDelta() {
    if (inner_)
        (void)inner_->FrameDelta();  // keeps the window's own clock going
    if (nextFrame_ < replay_.frames.size()) {
        const ReplayFrame& next = replay_.frames[nextFrame_];
        // Called before BeforeInput counts the frame, so the one about to run is played_ + 1.
        // nextFrame_ is not moved here, since BeforeInput still needs this line for its size and
        // events. Without a "dt", dt_ keeps the last value.
        if (next.frame == played_ + 1 && next.dt)
            dt_ = *next.dt;
    }
    return dt_;
}

void ReplayPlayer::Present(Engine& engine) {
    if (inner_)
        inner_->Present(engine);
}

void ReplayPlayer::BeforeInput(long long /*frame*/, float /*realDelta*/, Input& input) {
    ++played_;
    // Comes before the early return, so live events are dropped on frames without a line as well,
    // and before Feed, which would otherwise lose the recorded ones.
    input.DiscardPending();
    if (nextFrame_ >= replay_.frames.size() || replay_.frames[nextFrame_].frame != played_)
        return;
    const ReplayFrame& f = replay_.frames[nextFrame_++];
    if (f.size)
        input.SetScreenSize(f.size->first, f.size->second);
    for (const InputEvent& e : f.events)
        input.Feed(e);
}

std::string ReplayPlayer::Answer(std::string_view channel, std::string live) {
    if (nextAnswer_ < replay_.answers.size()) {
        const ReplayAnswer& a = replay_.answers[nextAnswer_];
        // Only the next answer in file order is considered, and both channel and frame must match.
        // An unmatched one is not skipped: if "clock" was recorded on frame 40 and is first asked
        // for on 41, it stays next, and every later call gets its live value.
        if (a.channel == channel && a.frame == played_) {
            ++nextAnswer_;
            return a.value;
        }
    }
    // Only the first mismatch is kept, as later ones tend to follow from it.
    if (divergence_.empty()) {
        divergence_ =
            Format("frame {}: the game asked for \"{}\", which the recording {}", played_,
                   std::string(channel),
                   nextAnswer_ < replay_.answers.size()
                       ? Format("has as \"{}\" on frame {}", replay_.answers[nextAnswer_].channel,
                                replay_.answers[nextAnswer_].frame)
                       : std::string("does not have"));
    }
    return live;
}

}  // namespace engine
