#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace engine;

TEST(AudioClip, LengthCountsFramesNotSamples) {
    const AudioClip stereo("pair", 8000, 2, std::vector<float>(8000 * 2 * 3 / 2, 0.0f));
    EXPECT_EQ(stereo.frames(), 12000);
    EXPECT_FLOAT_EQ(stereo.length(), 1.5f);
}

TEST(AudioClip, SampleReadsInterleavedChannels) {
    const AudioClip clip("lr", 100, 2, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_FLOAT_EQ(clip.Sample(1, 0), 0.3f);
    EXPECT_FLOAT_EQ(clip.Sample(1, 1), 0.4f);
}

TEST(AudioClip, RejectsShapesThatAreNotWholeFrames) {
    EXPECT_THROW(AudioClip("odd", 100, 2, {0.0f, 0.0f, 0.0f}), std::invalid_argument);
    EXPECT_THROW(AudioClip("norate", 0, 1, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("nochannels", 100, 0, {}), std::invalid_argument);
}
