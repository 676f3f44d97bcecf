/*
 * Checks how a clip turns float samples into 16-bit steps, counts them in frames, reads them back
 * by frame and channel, and refuses shapes that cannot form whole frames.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace engine;

namespace {

// One step of the clip's 16-bit samples.
constexpr float kStep = 1.0f / AudioClip::kFullScale;

}  // namespace

TEST(AudioClip, LengthCountsFramesNotSamples) {
    // 8000 * 2 * 3 / 2 is 24000 samples; two channels make that 12000 frames, and at 8000 frames a
    // second 1.5 s.
    const AudioClip stereo("pair", 8000, 2, std::vector<float>(8000 * 2 * 3 / 2, 0.0f));
    EXPECT_EQ(stereo.frames(), 12000);
    EXPECT_FLOAT_EQ(stereo.length(), 1.5f);
}

TEST(AudioClip, SampleReadsInterleavedChannels) {
    const AudioClip clip("lr", 100, 2, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_NEAR(clip.Sample(1, 0), 0.3f, kStep);
    EXPECT_NEAR(clip.Sample(1, 1), 0.4f, kStep);
}

TEST(AudioClip, SamplesAreHeldToHalfA16BitStepAndClippedToFullScale) {
    const std::vector<float> in = {0.0f, 1.0f, -1.0f, 0.123456f, -0.5f, 1.7f, -3.0f};
    const AudioClip clip("q", 100, 1, in);
    const std::vector<float>& out = clip.samples();
    ASSERT_EQ(out.size(), in.size());
    const float want[] = {0.0f, 1.0f, -1.0f, 0.123456f, -0.5f, 1.0f, -1.0f};
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Rounding to the nearest step is off by at most half of one; 1.7 and -3.0 clip to full
        // scale first.
        EXPECT_NEAR(out[i], want[i], 0.5f * kStep) << i;
        EXPECT_EQ(clip.Sample(static_cast<int>(i), 0), out[i]) << i;
    }
    EXPECT_EQ(clip.pcm().size(), in.size());
}

TEST(AudioClip, RejectsShapesThatAreNotWholeFrames) {
    // Three samples leave half a stereo frame.
    EXPECT_THROW(AudioClip("odd", 100, 2, {0.0f, 0.0f, 0.0f}), std::invalid_argument);
    EXPECT_THROW(AudioClip("norate", 0, 1, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("nochannels", 100, 0, {}), std::invalid_argument);
}
