#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/platform/sdl/AudioStream.h"

using namespace engine;

namespace {

// Stereo frames numbered from `first`: both channels of frame k hold k, so order, gaps and a
// swapped channel all show.
std::vector<float> Frames(int first, int count) {
    std::vector<float> v;
    for (int k = first; k < first + count; ++k) {
        v.push_back(static_cast<float>(k));
        v.push_back(static_cast<float>(k));
    }
    return v;
}

std::vector<float> Pull(AudioStream& s, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, -1.0f);
    s.Pull(out);
    return out;
}

}  // namespace

TEST(AudioStream, SilentUntilTheLatencyIsBufferedThenInOrder) {
    AudioStream s(2, 64, 8, 32);
    s.Push(Frames(1, 6));
    EXPECT_EQ(Pull(s, 4), std::vector<float>(8, 0.0f));
    EXPECT_EQ(s.bufferedFrames(), 6u);  // waiting leaves the frames in place
    s.Push(Frames(7, 4));
    EXPECT_EQ(Pull(s, 4), Frames(1, 4));
    EXPECT_EQ(Pull(s, 4), Frames(5, 4));
    EXPECT_EQ(s.underruns(), 0u);
}

TEST(AudioStream, RunningDryPlaysWhatIsLeftThenWaitsWithMoreInHand) {
    AudioStream s(2, 64, 8, 32);
    s.Push(Frames(1, 10));
    Pull(s, 8);
    std::vector<float> expected = Frames(9, 2);
    expected.resize(8, 0.0f);
    EXPECT_EQ(Pull(s, 4), expected);
    EXPECT_EQ(s.underruns(), 1u);
    EXPECT_EQ(s.latencyFrames(), 12u);  // raised by half the starting latency
    s.Push(Frames(11, 10));
    EXPECT_EQ(Pull(s, 4), std::vector<float>(8, 0.0f));  // 10 < 12: still refilling
    s.Push(Frames(21, 2));
    EXPECT_EQ(Pull(s, 4), Frames(11, 4));
}

TEST(AudioStream, LatencyRisesToAHalfOfTheMaximumAndFallsBackAfterACalmSpell) {
    AudioStream s(2, 512, 8, 32);
    for (int i = 0; i < 10; ++i) {  // every pull runs dry
        s.Push(Frames(0, static_cast<int>(s.latencyFrames())));
        Pull(s, 64);
    }
    EXPECT_EQ(s.latencyFrames(), 16u);
    // Over 16 × 32 frames played without running dry bring it down a step (a pull of 8 frames
    // each, the first only refilling).
    for (int i = 0; i < 70; ++i) {
        s.Push(Frames(0, 8));
        Pull(s, 8);
    }
    EXPECT_EQ(s.latencyFrames(), 12u);
}

TEST(AudioStream, APileUpBeyondTheMaximumDropsTheOldest) {
    AudioStream s(2, 64, 8, 32);
    s.Push(Frames(1, 40));
    EXPECT_EQ(Pull(s, 4), Frames(33, 4));  // down to the 8 newest, then played
    EXPECT_EQ(s.bufferedFrames(), 4u);
}

TEST(AudioStream, PushTakesTheWholeFramesThatFit) {
    AudioStream s(2, 10, 1, 10);
    std::vector<float> odd = Frames(1, 4);
    odd.push_back(99.0f);  // half a frame is never stored
    EXPECT_EQ(s.Push(odd), 8u);
    EXPECT_EQ(s.Push(Frames(5, 10)), 12u);  // six more fit
    EXPECT_EQ(s.bufferedFrames(), 10u);
}

TEST(AudioStream, WrapsAroundTheRingInOrder) {
    AudioStream s(2, 7, 1, 7);
    int next = 0;
    for (int i = 0; i < 50; ++i) {
        s.Push(Frames(i * 5, 5));
        EXPECT_EQ(Pull(s, 5), Frames(next, 5)) << i;
        next += 5;
    }
}

TEST(AudioStream, ProducerAndConsumerThreadsKeepOrderAndChannels) {
    AudioStream s(2, 4096, 256, 2048);
    constexpr int kFrames = 400000;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        int next = 1;
        std::vector<float> chunk;
        while (next <= kFrames) {
            const int n = std::min(300, kFrames + 1 - next);
            chunk = Frames(next, n);
            const std::size_t taken = s.Push(chunk);
            next += static_cast<int>(taken / 2);
            if (taken == 0)
                std::this_thread::yield();
        }
        done = true;
    });
    float last = 0.0f;
    bool ordered = true;
    bool paired = true;
    std::vector<float> out(2 * 128);
    // A tail shorter than the latency never plays; everything before it does.
    while (!done || s.bufferedFrames() > s.latencyFrames()) {
        s.Pull(out);
        for (std::size_t i = 0; i < out.size(); i += 2) {
            paired = paired && out[i] == out[i + 1];
            if (out[i] != 0.0f) {
                ordered = ordered && out[i] > last;
                last = out[i];
            }
        }
    }
    producer.join();
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(paired);
    EXPECT_GT(last, 0.0f);
}
