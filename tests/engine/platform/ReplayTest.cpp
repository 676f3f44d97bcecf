/*
 * Writes, reads and plays back recordings of play, which are text files with one JSON object a
 * line: a header, then frames and answers, then a closing line. The recorder is checked by reading
 * its file again, the player by driving a real engine with a handwritten file, and the reader by
 * broken files whose error text must match exactly. Lines leave out what did not change, so many
 * checks are about values carried over from earlier frames.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/TempDir.h"
#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Replay.h"

namespace fs = std::filesystem;
using engine::InputEvent;
using engine::ReplayError;

namespace {

class ReplayFiles : public ::testing::Test {
protected:
    const testutil::TempDir dir{"joyride-replay-test"};

    std::string File(const std::string& name, const std::string& text) const {
        const fs::path p = dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone reads the path. Binary mode keeps each newline a single byte on every
        // platform.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string Text(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

const char* kHeader =
    "{\"joyride-replay\":1,\"game\":\"1.0\",\"data\":\"abc\",\"seed\":3,\"files\":{}}\n";

}  // namespace

// What a recorder writes reads back as the same frames, times, sizes, events and answers.
TEST_F(ReplayFiles, ARecordingReadsBackAsItWasPlayed) {
    const std::string path = (dir / "play.replay").string();
    {
        // The recorder lives only inside this block. It must be gone before the file is read back,
        // when the recording is expected to be finished with 7 as its last frame.
        engine::ReplayHeader header{"1.0", "abc", 42, {{"prefs.json", "{\"CurrentLvl\":3}"}}};
        engine::ReplayRecorder recorder(path, header);
        engine::Input input;
        input.SetScreenSize(540, 960);
        recorder.BeforeInput(1, 1.0f / 60, input);
        input.BeginFrame();
        recorder.BeforeInput(2, 1.0f / 60, input);  // nothing new: no line
        input.PointerDown({10.25f, 20.5f});
        input.PointerMove({11, 21});
        recorder.BeforeInput(3, 1.0f / 30, input);
        // The recorder hands the live answer straight back and files it under the latest frame it
        // was told of, here 3.
        EXPECT_EQ(recorder.Answer("clock", "2027-01-01T00:00:00Z"), "2027-01-01T00:00:00Z");
        input.BeginFrame();
        input.BeginFrame();
        input.SetScreenSize(960, 540);
        input.PointerCancel();
        // The frame number is passed in, not counted, so frames 4 to 6 simply have no line.
        recorder.BeforeInput(7, 1.0f / 30, input);
    }
    const engine::ReplayFile r = engine::ReadReplay(path);
    EXPECT_EQ(r.header.game, "1.0");
    EXPECT_EQ(r.header.seed, 42u);
    EXPECT_EQ(r.header.files.at("prefs.json"), "{\"CurrentLvl\":3}");
    // Four calls leave three frames, because frame 2 had nothing to write.
    ASSERT_EQ(r.frames.size(), 3u);
    EXPECT_EQ(r.frames[0].frame, 1);
    EXPECT_EQ(r.frames[0].dt, 1.0f / 60);  // exactly: written to read back as the same float
    EXPECT_EQ(r.frames[0].size, (std::pair{540, 960}));
    EXPECT_EQ(r.frames[1].frame, 3);
    EXPECT_EQ(r.frames[1].dt, 1.0f / 30);
    ASSERT_EQ(r.frames[1].events.size(), 2u);
    EXPECT_EQ(r.frames[1].events[0].kind, InputEvent::Kind::Down);
    EXPECT_EQ(r.frames[1].events[0].position, engine::Vector2(10.25f, 20.5f));
    EXPECT_EQ(r.frames[1].events[1].kind, InputEvent::Kind::Move);
    EXPECT_EQ(r.frames[2].frame, 7);
    // Frame 7 took as long as frame 3, so its time is left out and the reader reports it as absent
    // instead of filling it in.
    EXPECT_FALSE(r.frames[2].dt);
    EXPECT_EQ(r.frames[2].size, (std::pair{960, 540}));
    ASSERT_EQ(r.answers.size(), 1u);
    EXPECT_EQ(r.answers[0].frame, 3);
    EXPECT_EQ(r.answers[0].channel, "clock");
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.lastFrame, 7);
}

// The player gives the game back the recorded frame times, input and answers on their frames,
// drops a window's own pointer events, and ends with the recording.
TEST_F(ReplayFiles, ThePlayerFeedsEachFrameItsRecordedInput) {
    // Frames 2 and 5 have no line of their own, and frame 3 has two, one for input and one for an
    // answer. Frames 2 and 3 must run on the 0.02 s of frame 1, and frame 5 on the 0.05 s of frame
    // 4.
    const std::string path = File("p.replay", std::string(kHeader) +
                                                  "{\"f\":1,\"dt\":0.02,\"s\":[100,200]}\n"
                                                  "{\"f\":3,\"e\":[[\"d\",5,6]]}\n"
                                                  "{\"f\":3,\"a\":\"video\",\"v\":\"done\"}\n"
                                                  "{\"f\":4,\"dt\":0.05,\"e\":[[\"u\",5,6]]}\n"
                                                  "{\"end\":5}\n");
    engine::Engine eng(engine::Engine::Options{});
    engine::ReplayPlayer player(engine::ReadReplay(path), nullptr);
    // Connects the player to the engine. Through it the recorded input replaces the live pointer
    // inside Step, and Answer can return the recorded value instead of the one passed in.
    eng.SetFrameTap(&player);
    float deltas[5] = {};
    bool down[5] = {}, up[5] = {};
    std::string answer;
    for (int i = 0; i < 5; ++i) {
        // The order matters: pump first, then ask for the frame's time, then step with it. The
        // index is one less than the frame number, so i == 2 is frame 3, the one that holds the
        // video answer.
        ASSERT_TRUE(player.PumpEvents(eng));
        eng.input.PointerMove({99, 99});  // a live pointer that the replay must not see
        deltas[i] = player.FrameDelta();
        eng.Step(deltas[i]);
        down[i] = eng.input.GetMouseButtonDown(0);
        up[i] = eng.input.GetMouseButtonUp(0);
        if (i == 2)
            answer = eng.Answer("video", "live");
    }
    // The closing line names frame 5, so the sixth pump reports the end.
    EXPECT_FALSE(player.PumpEvents(eng));
    EXPECT_TRUE(player.done());
    EXPECT_EQ(eng.input.screenWidth(), 100);
    EXPECT_FLOAT_EQ(deltas[0], 0.02f);
    EXPECT_FLOAT_EQ(deltas[2], 0.02f);
    EXPECT_FLOAT_EQ(deltas[3], 0.05f);
    EXPECT_FLOAT_EQ(deltas[4], 0.05f);
    EXPECT_TRUE(down[2]);
    EXPECT_TRUE(up[3]);
    // The last recorded position, not the (99, 99) that was fed in live on each frame.
    EXPECT_EQ(eng.input.mousePosition(), engine::Vector2(5, 6));
    EXPECT_EQ(answer, "done");
    EXPECT_TRUE(player.divergence().empty());
    // An answer the recording does not have on that frame is the game having changed.
    EXPECT_EQ(eng.Answer("video", "live"), "live");
    EXPECT_NE(player.divergence().find("\"video\""), std::string::npos) << player.divergence();
}

// A recording cut short while a line was written plays its whole lines.
TEST_F(ReplayFiles, ACutRecordingKeepsItsWholeLines) {
    // The text stops inside frame 9 with no newline after it. The header and frame 1 make the two
    // whole lines, and with no closing line the recording counts as unfinished but is not an
    // error.
    const engine::ReplayFile r = engine::ReadReplay(File(
        "cut.replay", std::string(kHeader) + "{\"f\":1,\"dt\":0.02}\n{\"f\":9,\"e\":[[\"d\",1"));
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(r.lastFrame, 1);
}

struct BadCase {
    const char* name;
    std::string text;
    const char* message;
};

// Takes the file helper from the fixture and one broken text at a time from the parameter.
class BadReplays : public ReplayFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadReplays, SayWhichFileAndLine) {
    const BadCase& c = GetParam();
    const std::string path = File("bad.replay", c.text);
    try {
        engine::ReadReplay(path);
        FAIL() << "read without an error";
    } catch (const ReplayError& e) {
        // The whole message is compared, with the path in front, so changing the wording in the
        // reader means changing the cases below.
        EXPECT_EQ(std::string(e.what()), path + ": " + c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadReplays,
    ::testing::Values(
        BadCase{"Empty", "", "is empty"},
        BadCase{"NotAHeader", "{\"f\":1}\n", "line 1: is not the header of a recording of play"},
        BadCase{"OtherFormat", "{\"joyride-replay\":2}\n",
                "line 1: is a recording in another format"},
        BadCase{"NotJson", std::string(kHeader) + "{\"f\":1,\n", "line 2: is not JSON"},
        BadCase{"Backwards", std::string(kHeader) + "{\"f\":5}\n{\"f\":4}\n",
                "line 3: frame 4 comes after frame 5"},
        BadCase{"UnknownEvent", std::string(kHeader) + "{\"f\":1,\"e\":[[\"z\",1,2]]}\n",
                "line 2: an event has an unknown kind"},
        BadCase{"HugeNumber", std::string(kHeader) + "{\"f\":1,\"dt\":1e400}\n",
                "line 2: is not JSON"},
        BadCase{"NegativeTime", std::string(kHeader) + "{\"f\":1,\"dt\":-1}\n",
                "line 2: \"dt\" is negative"},
        BadCase{"Deep", std::string(kHeader) + "{\"f\":1,\"e\":[[[[[[1]]]]]]}\n",
                "line 2: is nested deeper than a recording's lines"},
        BadCase{"AfterTheEnd", std::string(kHeader) + "{\"end\":1}\n{\"f\":2}\n",
                "line 3: comes after the closing line"},
        BadCase{"WrongType", std::string(kHeader) + "{\"f\":\"one\"}\n",
                "line 2: \"f\" is not a frame number"}),
    [](const auto& p) { return std::string(p.param.name); });
