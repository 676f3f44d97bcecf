#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/FrameTap.h"
#include "engine/platform/Platform.h"

// A recording of play: everything needed to play the same game again, one JSON object a line.
//
//   {"joyride-replay":1,"game":"0.1.0","data":"3f9a...","seed":5,"files":{"prefs.json":"..."}}
//   {"f":1,"dt":0.0166666675,"s":[540,960],"e":[["d",270,480]]}
//   {"f":2,"e":[["m",271,476]]}
//   {"f":40,"a":"clock","v":"2027-01-01T21:00:00Z"}
//   {"end":3600}
//
// The first line holds the versions, the seed and the data folder's files as they were when
// play began. A frame line is written for each frame that brought input, a new frame time or a
// new screen size ("dt" and "s" stand until changed; frames without a line repeat the last frame
// time with no input). An answer line keeps a value the game took from outside itself on that
// frame. The last line says how many frames were played. Every line is written whole and flushed
// as it is made, so a recording cut short by a crash is still readable up to its last whole line.
namespace engine {

// A replay that cannot be read: "FILE: line N: what".
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReplayHeader {
    std::string game;  // the program's version
    std::string data;  // the data assets' fingerprint
    std::uint64_t seed = 0;
    std::map<std::string, std::string> files;  // data folder file name -> contents
};

// Records into a file from the first frame on. Attach with Engine::SetFrameTap.
class ReplayRecorder final : public FrameTap {
public:
    // Creates (or empties) `path` and writes the header; throws ReplayError when it cannot.
    ReplayRecorder(const std::string& path, const ReplayHeader& header);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void BeforeInput(long long frame, float realDelta, Input& input) override;
    std::string Answer(std::string_view channel, std::string live) override;
    // Writes the closing line; the destructor does it if nobody did.
    void Finish();

    const std::string& path() const { return path_; }

private:
    void WriteLine();

    std::string path_;
    std::FILE* file_ = nullptr;
    std::string line_;  // reused for every line, so recording allocates nothing per frame
    long long frame_ = 0;
    float lastDelta_ = -1;
    int lastWidth_ = -1;
    int lastHeight_ = -1;
    bool failed_ = false;
};

// A recording read back whole.
struct ReplayFrame {
    long long frame = 0;
    std::optional<float> dt;
    std::optional<std::pair<int, int>> size;
    std::vector<InputEvent> events;
};

struct ReplayAnswer {
    long long frame = 0;
    std::string channel;
    std::string value;
};

struct ReplayFile {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;  // in frame order
    std::vector<ReplayAnswer> answers;
    long long lastFrame = 0;  // frames to play
    bool finished = false;    // the closing line was there (false: cut short)
    int lines = 0;            // whole lines read
};

// Reads and checks a whole recording; a bad line throws ReplayError naming the file and the
// line. A last line without its newline (a write cut short) is left out, not an error.
ReplayFile ReadReplay(const std::string& path);

// Plays a recording back: its frame times as the platform's, its input and answers in place of
// live ones. Over a window (`inner`), the window is drawn and can be closed, but its own pointer
// events are dropped. Attach with Engine::SetFrameTap as well.
class ReplayPlayer final : public Platform, public FrameTap {
public:
    ReplayPlayer(ReplayFile replay, Platform* inner);

    bool PumpEvents(Engine& engine) override;
    float FrameDelta() override;
    void Present(Engine& engine) override;

    void BeforeInput(long long frame, float realDelta, Input& input) override;
    std::string Answer(std::string_view channel, std::string live) override;

    // Frames played so far, and whether all of the recording's were.
    long long played() const { return played_; }
    bool done() const { return played_ >= replay_.lastFrame; }
    // The first place where the game asked for something the recording does not have there
    // (the game or its data changed since): empty while the replay holds.
    const std::string& divergence() const { return divergence_; }
    const ReplayFile& replay() const { return replay_; }

private:
    ReplayFile replay_;
    Platform* inner_;
    std::size_t nextFrame_ = 0;
    std::size_t nextAnswer_ = 0;
    long long played_ = 0;
    float dt_ = 1.0f / 60;
    std::string divergence_;
};

}  // namespace engine
