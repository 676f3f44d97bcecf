/*
 * Checks the mixer's conversions between decibels and linear gain, and the named parameters that
 * set the level of each bus. A level goes in by name through SetFloat, is held to -80..20 dB, and
 * comes out again as decibels from GetFloat or as a linear factor from Gain. Each test that sets
 * levels builds its own mixer, so none carries over.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

struct DecibelCase {
    float decibels;
    float gain;
};

class AudioMixerDecibels : public testing::TestWithParam<DecibelCase> {};

}  // namespace

TEST_P(AudioMixerDecibels, ConvertsToLinearGain) {
    const DecibelCase c = GetParam();
    EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, 1e-5f);
}

// Gain is 10^(dB/20), so -40 gives 0.01, but -80 and below count as full silence: the formula
// would give 1e-4 at -80, and the 1e-5 tolerance is fine enough to tell that from 0.
INSTANTIATE_TEST_SUITE_P(AudioMixer, AudioMixerDecibels,
                         testing::Values(DecibelCase{-80.0f, 0.0f}, DecibelCase{-120.0f, 0.0f},
                                         DecibelCase{-79.9f, 1.0116e-4f},
                                         DecibelCase{-40.0f, 0.01f}, DecibelCase{-20.0f, 0.1f},
                                         DecibelCase{-6.0206f, 0.5f}, DecibelCase{0.0f, 1.0f},
                                         DecibelCase{20.0f, 10.0f}));

TEST(AudioMixer, GainToDecibelsInvertsAndFloorsAtSilence) {
    EXPECT_NEAR(AudioMixer::GainToDecibels(0.5f), -6.0206f, 1e-3f);
    EXPECT_NEAR(AudioMixer::GainToDecibels(1.0f), 0.0f, 1e-6f);
    // The logarithm of 0 is minus infinity, so the floor has to step in.
    EXPECT_FLOAT_EQ(AudioMixer::GainToDecibels(0.0f), -80.0f);
}

TEST(AudioMixer, EachParameterDrivesItsOwnBus) {
    AudioMixer mixer;
    EXPECT_FLOAT_EQ(mixer.Gain(AudioMixerGroup::Music), 1.0f);
    EXPECT_FLOAT_EQ(mixer.Gain(AudioMixerGroup::SFX), 1.0f);

    ASSERT_TRUE(mixer.SetFloat("Music", -80.0f));
    EXPECT_FLOAT_EQ(mixer.Gain(AudioMixerGroup::Music), 0.0f);
    EXPECT_FLOAT_EQ(mixer.Gain(AudioMixerGroup::SFX), 1.0f);

    ASSERT_TRUE(mixer.SetFloat("SFXVolume", -6.0206f));
    EXPECT_NEAR(mixer.Gain(AudioMixerGroup::SFX), 0.5f, 1e-5f);
    ASSERT_TRUE(mixer.SetFloat("Music", 0.0f));
    EXPECT_FLOAT_EQ(mixer.Gain(AudioMixerGroup::Music), 1.0f);

    // Starting values that match neither level show that GetFloat wrote both.
    float music = 1.0f;
    float effects = 1.0f;
    ASSERT_TRUE(mixer.GetFloat("Music", music));
    ASSERT_TRUE(mixer.GetFloat("SFXVolume", effects));
    EXPECT_FLOAT_EQ(music, 0.0f);
    EXPECT_FLOAT_EQ(effects, -6.0206f);
}

TEST(AudioMixer, UnknownParametersAreRefusedAndChangeNothing) {
    AudioMixer mixer;
    for (const char* name : {"SFX", "music", "MusicVolume", "Master", ""}) {
        EXPECT_FALSE(mixer.SetFloat(name, -80.0f)) << name;
        // A refused read must leave the caller's variable as it was.
        float value = 7.0f;
        EXPECT_FALSE(mixer.GetFloat(name, value)) << name;
        EXPECT_FLOAT_EQ(value, 7.0f) << name;
    }
    EXPECT_FLOAT_EQ(mixer.Gain(AudioMixerGroup::Music), 1.0f);
    EXPECT_FLOAT_EQ(mixer.Gain(AudioMixerGroup::SFX), 1.0f);
}

TEST(AudioMixer, AttenuationIsKeptWithinRange) {
    AudioMixer mixer;
    float value = 0.0f;
    mixer.SetFloat("Music", 35.0f);
    mixer.GetFloat("Music", value);
    EXPECT_FLOAT_EQ(value, 20.0f);
    mixer.SetFloat("Music", -500.0f);
    mixer.GetFloat("Music", value);
    EXPECT_FLOAT_EQ(value, -80.0f);
    // NaN compares false with both limits, so a plain clamp would let it through; the level must
    // still read as the floor.
    mixer.SetFloat("Music", std::numeric_limits<float>::quiet_NaN());
    mixer.GetFloat("Music", value);
    EXPECT_FLOAT_EQ(value, -80.0f);
    EXPECT_FLOAT_EQ(mixer.Gain(AudioMixerGroup::Music), 0.0f);
}
