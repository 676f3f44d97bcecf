/*
 * Checks the generated sound clips: that building them on a worker, in steps or in one go gives
 * equal samples, that names find them, and that levels, loop joins and lengths stay in bounds.
 * Apart from the test that compares the ways of building, the tests read one shared set through
 * Clips(), and those that judge loudness go through Measure. The last test sends two clips through
 * a WAV file and back, so WriteWav and ReadWav must agree on the header's layout and on the sample
 * scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "content/audio/GameClips.h"

using content::GameClips;

namespace {

struct Levels {
    float peak = 0.0f;
    float rms = 0.0f;
    float mean = 0.0f;
};

// The samples must not be empty, as both averages divide by their number. The sums are kept in
// double so that small samples still count after many have been added.
Levels Measure(const std::vector<float>& samples) {
    Levels l;
    double sum = 0.0, squares = 0.0;
    for (float x : samples) {
        l.peak = std::max(l.peak, std::fabs(x));
        sum += x;
        squares += static_cast<double>(x) * x;
    }
    const auto n = static_cast<double>(samples.size());
    l.mean = static_cast<float>(sum / n);
    l.rms = static_cast<float>(std::sqrt(squares / n));
    return l;
}

// Writes the lowest byte first, as RIFF wants, whatever the machine's own order: 44100 (0xAC44) in
// two bytes goes out as 44 AC.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// 16-bit mono PCM, what a player or an editor opens.
void WriteWav(const engine::AudioClip& clip, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(clip.frames() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk with
    // its header and 8 for the data chunk's header make 36.
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, static_cast<std::uint32_t>(clip.sampleRate()), 4);
    // Bytes per second: one channel of two bytes a sample. The next two fields are the bytes per
    // frame and the bits per sample.
    Put(out, static_cast<std::uint32_t>(clip.sampleRate() * 2), 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (float x : clip.samples()) {
        // Clamped before scaling, since a sample of 2.0 would become 65534 and not fit in 16 bits;
        // clamped it is 32767.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767));
        Put(out, static_cast<std::uint16_t>(v), 2);
    }
}

// Reads back what WriteWav makes and is no general parser: it takes the rate from byte 24 and the
// samples from byte 44 on, without looking for chunks.
std::vector<float> ReadWav(const std::string& path, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    std::uint32_t r = 0;
    std::memcpy(&r, bytes.data() + 24, 4);
    rate = static_cast<int>(r);
    std::vector<float> samples((bytes.size() - 44) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::int16_t v = 0;
        std::memcpy(&v, bytes.data() + 44 + 2 * i, 2);
        // The same 32767 the writer multiplied by, so an unclamped sample comes back within about
        // half a step, 0.000015, far inside the tolerance on the rms.
        samples[i] = static_cast<float>(v) / 32767.0f;
    }
    return samples;
}

const GameClips& Clips() {
    return content::SharedGameClips();
}

}  // namespace

// The worker, the per-frame steps (the browser's way) and a build in one go make the same
// samples, and the steps make the set in a few frames, not one.
TEST(GameClips, TheSameSamplesWhicheverWayTheyAreMade) {
    content::GameClipsBake worker;
    worker.Start();
    // A first step may report the set as finished only where a worker makes it; without one, that
    // would mean all the work fell into a single frame.
    EXPECT_FALSE(worker.Step() && !content::GameClipsBake::kWorker);
    // Get is called without waiting for a step to report the end, and the set must be complete
    // once it returns.
    const GameClips& fromWorker = worker.Get();
    EXPECT_TRUE(worker.done());

    content::GameClipsBake stepped;
    // Starts at one because the loop counts just the steps that return false: five of those and
    // the final true one make 6, the fewest allowed.
    int steps = 1;
    while (!stepped.Step())
        ++steps;
    EXPECT_GE(steps, 6);
    EXPECT_TRUE(stepped.Step());  // nothing left to make

    const GameClips oneGo = content::BuildGameClips();
    const auto all = oneGo.All();
    const auto a = fromWorker.All();
    const auto b = stepped.Get().All();
    // Equal sizes are asserted first because the loop uses one index for all three sets.
    ASSERT_EQ(a.size(), all.size());
    ASSERT_EQ(b.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_NE(a[i], nullptr);
        ASSERT_NE(b[i], nullptr);
        EXPECT_EQ(a[i]->name(), all[i]->name());
        EXPECT_TRUE(a[i]->pcm() == all[i]->pcm()) << all[i]->name();
        EXPECT_TRUE(b[i]->pcm() == all[i]->pcm()) << all[i]->name();
    }
}

TEST(GameClips, EveryClipExistsUnderItsFieldName) {
    const auto all = Clips().All();
    ASSERT_FALSE(all.empty());
    for (const auto& clip : all) {
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(Clips().ByName(clip->name()), clip);
    }
    EXPECT_EQ(Clips().ByName("doorUnlock"), Clips().doorUnlock);
    EXPECT_THROW(Clips().ByName("kazoo"), std::out_of_range);
}

TEST(GameClips, LevelsAreSane) {
    for (const auto& clip : Clips().All()) {
        SCOPED_TRACE(clip->name());
        const Levels l = Measure(clip->samples());
        EXPECT_LT(l.peak, 0.95f);             // headroom, nothing clipped
        EXPECT_GT(l.peak, 0.25f);             // audible next to the others
        EXPECT_GT(l.rms, 0.01f);              // not silence with a click in it
        EXPECT_LT(std::fabs(l.mean), 0.02f);  // no offset pushing the speaker
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), 30.0f);
    }
}

TEST(GameClips, LoopsJoinWithoutASeam) {
    for (const char* name :
         {"gameMusic", "getawayMusic", "torchIdle", "torchCut", "engineIdle", "garageAmbience"}) {
        SCOPED_TRACE(name);
        const auto& s = Clips().ByName(name)->samples();
        // The clip's own largest step between neighbours is the yardstick: if that is 0.2, a last
        // sample of 0.1 and a first of 0.25 pass, being 0.15 apart.
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // Wrapping round must be no bigger a jump than the clip already makes inside itself.
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
    }
}

TEST(GameClips, MusicLoopsLastLongEnoughNotToNag) {
    EXPECT_GT(Clips().gameMusic->length(), 15.0f);
    EXPECT_GT(Clips().getawayMusic->length(), 12.0f);
    // The music has to keep moving: every second of it carries sound.
    for (const auto* clip : {Clips().gameMusic.get(), Clips().getawayMusic.get()}) {
        SCOPED_TRACE(clip->name());
        const int second = clip->sampleRate();
        // Whole seconds only: a clip of 15.5 s is measured in 15 pieces, and the half second left
        // over is not looked at.
        for (int start = 0; start + second <= clip->frames(); start += second) {
            const std::vector<float> piece(clip->samples().begin() + start,
                                           clip->samples().begin() + start + second);
            EXPECT_GT(Measure(piece).rms, 0.03f) << "at " << start / second << " s";
        }
    }
}

TEST(GameClips, RenderedToAWavFileKeepsItsLevels) {
    const testutil::TempDir dir("joyride-clips");
    for (const auto* clip : {Clips().gameMusic.get(), Clips().windowBreak.get()}) {
        SCOPED_TRACE(clip->name());
        const std::string path = (dir.path() / (clip->name() + ".wav")).string();
        WriteWav(*clip, path);
        int rate = 0;
        const std::vector<float> back = ReadWav(path, rate);
        EXPECT_EQ(rate, clip->sampleRate());
        ASSERT_EQ(back.size(), clip->samples().size());
        const Levels file = Measure(back);
        const Levels mem = Measure(clip->samples());
        EXPECT_LT(file.peak, 1.0f);
        EXPECT_NEAR(file.rms, mem.rms, 1e-3f);
        EXPECT_GT(file.rms, 0.05f);
    }
}
