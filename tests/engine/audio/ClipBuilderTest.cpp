/*
 * Checks ClipBuilder by building short clips in memory and measuring the samples that come out,
 * with no audio files or sound device. Tests queue tones, notes or whole clips on a builder, call
 * Build, and then look at length, peak and zero crossings. The builder stays usable after Build,
 * and some tests rely on that to compare a clip before and after a further step. The two
 * parameterized suites run one body over a table of lengths and of waveforms.
 */
#include "engine/audio/ClipBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "AudioTestClips.h"

using namespace engine;

namespace {

// One frame is 1/8000 s, which is the tolerance of the length checks. The helpers in audiotest
// have their own kRate of 100, so the two must be kept apart by qualifying the name.
constexpr int kRate = 8000;

// Uses the absolute value, so a wave that reaches further down than up still reports its full
// swing. An empty clip gives 0.
float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float x : clip.samples())
        peak = std::max(peak, std::fabs(x));
    return peak;
}

// Upward crossings of zero: one per cycle of a periodic wave.
int Cycles(const AudioClip& clip) {
    int n = 0;
    const auto& s = clip.samples();
    for (std::size_t i = 1; i < s.size(); ++i) {
        // A wave that starts at or above zero gets no crossing for its first cycle, so the count
        // can be one short of the true number. Callers therefore allow a difference of 1.
        if (s[i - 1] < 0.0f && s[i] >= 0.0f)
            ++n;
    }
    return n;
}

// The expected length is start + duration + release: 0.5 + 0.2 + 0.3 gives 1.0. The last case
// holds the note for no time at all and still gets its 0.05 s release.
struct ToneLengthCase {
    float start;
    float duration;
    float release;
    float length;
};

class ClipBuilderToneLength : public testing::TestWithParam<ToneLengthCase> {};

class ClipBuilderWaves : public testing::TestWithParam<Waveform> {};

}  // namespace

TEST_P(ClipBuilderToneLength, ClipReachesTheEndOfTheRelease) {
    const ToneLengthCase c = GetParam();
    ClipBuilder b(kRate);
    Envelope e;
    e.release = c.release;
    b.Tone(Waveform::Sine, 440.0f, c.start, c.duration, 1.0f, e);
    const AudioClipPtr clip = b.Build("tone");
    EXPECT_NEAR(clip->length(), c.length, 1.0f / kRate);
    EXPECT_EQ(clip->sampleRate(), kRate);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->name(), "tone");
}

INSTANTIATE_TEST_SUITE_P(ClipBuilder, ClipBuilderToneLength,
                         testing::Values(ToneLengthCase{0.0f, 1.0f, 0.0f, 1.0f},
                                         ToneLengthCase{0.0f, 0.25f, 0.1f, 0.35f},
                                         ToneLengthCase{0.5f, 0.2f, 0.3f, 1.0f},
                                         ToneLengthCase{0.0f, 0.0f, 0.05f, 0.05f}));

// Each wave stays within its volume, really uses it, and cycles at its frequency.
TEST_P(ClipBuilderWaves, StaysWithinItsVolumeAtItsFrequency) {
    const Waveform wave = GetParam();
    // The envelope has no attack, decay or release and a sustain of 1, so the gain stays at 1 and
    // the peak depends on the volume alone.
    const AudioClipPtr clip =
        ClipBuilder(kRate).Tone(wave, 50.0f, 0.0f, 1.0f, 0.6f, {0, 0, 1, 0}).Build("wave");
    EXPECT_LE(Peak(*clip), 0.6f + 1e-6f);
    EXPECT_GT(Peak(*clip), 0.55f);
    // Noise has no regular cycle, so its crossings say nothing about the frequency.
    if (wave != Waveform::Noise) {
        EXPECT_NEAR(Cycles(*clip), 50, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(ClipBuilder, ClipBuilderWaves,
                         testing::Values(Waveform::Sine, Waveform::Square, Waveform::Saw,
                                         Waveform::Triangle, Waveform::Noise));

TEST(ClipBuilder, GlideSweepsBetweenItsFrequencies) {
    const AudioClipPtr clip =
        ClipBuilder(kRate)
            .Glide(Waveform::Sine, 20.0f, 60.0f, 0.0f, 1.0f, 1.0f, {0, 0, 1, 0})
            .Build("sweep");
    EXPECT_NEAR(Cycles(*clip), 40, 1);  // the average of 20 and 60 Hz over one second
}

// Two equal square waves in phase add up to 1.6, which Build has to limit to 1.0.
TEST(ClipBuilder, OverlapsAddUpAndBuildClampsThem) {
    ClipBuilder b(kRate);
    b.Tone(Waveform::Square, 10.0f, 0.0f, 0.5f, 0.8f, {0, 0, 1, 0});
    b.Tone(Waveform::Square, 10.0f, 0.0f, 0.5f, 0.8f, {0, 0, 1, 0});
    const AudioClipPtr clip = b.Build("loud");
    EXPECT_FLOAT_EQ(clip->Sample(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(Peak(*clip), 1.0f);
}

TEST(ClipBuilder, SequencePlacesNotesAndLastsUntilTheLastFades) {
    // The later note comes first in the array, so placement must follow the start times and not
    // the array order. The end is 0.5 + 0.25 + 0.1 = 0.85 s.
    const Note notes[] = {{ClipBuilder::MidiToFrequency(72), 0.5f, 0.25f, 0.5f},
                          {ClipBuilder::MidiToFrequency(60), 0.0f, 0.25f, 1.0f}};
    const Envelope e{0.01f, 0.05f, 0.6f, 0.1f};
    const AudioClipPtr clip =
        ClipBuilder(kRate).Sequence(Waveform::Triangle, notes, e).Build("bar");
    EXPECT_NEAR(clip->length(), 0.85f, 1.0f / kRate);
    auto peakBetween = [&](float from, float to) {
        float peak = 0.0f;
        for (int i = static_cast<int>(from * kRate); i < static_cast<int>(to * kRate); ++i)
            peak = std::max(peak, std::fabs(clip->Sample(i, 0)));
        return peak;
    };
    // Full gain lasts just an instant, at the end of the 0.01 s attack, and a wave crest need not
    // fall exactly there. The tolerance covers that.
    EXPECT_NEAR(peakBetween(0.0f, 0.3f), 1.0f, 0.03f);
    // The first note has faded at 0.25 + 0.1 = 0.35 s and the next starts at 0.5 s.
    EXPECT_FLOAT_EQ(peakBetween(0.36f, 0.5f), 0.0f);  // the gap between the notes
    EXPECT_NEAR(peakBetween(0.5f, 0.85f), 0.5f, 0.03f);
}

TEST(ClipBuilder, LoopKeepsTheLengthAndWrapsTheTailToTheStart) {
    ClipBuilder b(kRate);
    // The note ends at 1.0 s and its release runs on to 1.3 s, so looping at 1.0 s leaves 0.3 s to
    // fold back onto the start.
    b.Tone(Waveform::Saw, 100.0f, 0.8f, 0.2f, 0.5f, {0.0f, 0.0f, 1.0f, 0.3f});
    // Copied into its own vector, because the pointer returned by Build lasts just for this
    // statement.
    std::vector<float> before = b.Build("raw")->samples();
    b.Loop(1.0f);
    const AudioClipPtr loop = b.Build("loop");
    EXPECT_EQ(loop->frames(), kRate);
    EXPECT_NE(loop->Sample(100, 0), 0.0f);  // the release rings into the start
    // Wrapping moves samples without changing them, so the sum must stay the same. A tail that was
    // cut off would change it.
    const float sumBefore = std::accumulate(before.begin(), before.end(), 0.0f);
    const float sumAfter = std::accumulate(loop->samples().begin(), loop->samples().end(), 0.0f);
    EXPECT_NEAR(sumAfter, sumBefore, 1e-3f);
}

TEST(ClipBuilder, AppendAndMixBringOtherClipsToThisRateAndToMono) {
    ClipBuilder b(audiotest::kRate);
    // 50 frames of 0.4. The next clip holds two stereo frames at 50 Hz, which become four mono
    // frames here: 0.5 + 0.04 = 0.54 s.
    b.Append(*audiotest::Constant("a", 0.5f, 0.4f));
    EXPECT_FLOAT_EQ(b.length(), 0.5f);
    // Half the rate, stereo: twice the frames here, the channels averaged.
    b.Append(*audiotest::Samples("b", {0.2f, 0.6f, 0.2f, 0.6f}, 2, audiotest::kRate / 2));
    EXPECT_FLOAT_EQ(b.length(), 0.54f);
    // Adds 0.1 * 2 = 0.2 to the first ten frames, so frame 0 reads 0.6 while frame 20 keeps 0.4.
    b.Mix(*audiotest::Constant("c", 0.1f, 0.1f), 0.0f, 2.0f);
    const AudioClipPtr clip = b.Build("joined");
    // Clips hold 16-bit samples; the parts were rounded once and the result once more.
    constexpr float kSteps = 2.0f / AudioClip::kFullScale;
    EXPECT_NEAR(clip->Sample(0, 0), 0.6f, kSteps);
    EXPECT_NEAR(clip->Sample(20, 0), 0.4f, kSteps);
    EXPECT_NEAR(clip->Sample(50, 0), 0.4f, kSteps);
    EXPECT_NEAR(clip->Sample(51, 0), 0.4f, kSteps);
    b.Silence(0.46f);
    EXPECT_FLOAT_EQ(b.length(), 1.0f);
}

TEST(ClipBuilder, NormalizeBringsThePeakToTheTarget) {
    ClipBuilder b(kRate);
    b.Tone(Waveform::Sine, 30.0f, 0.0f, 0.5f, 0.2f);
    b.Normalize(0.9f);
    EXPECT_NEAR(Peak(*b.Build("n")), 0.9f, 1e-5f);
    // Silence has a peak of 0, so there is no gain that reaches the target. The samples must stay
    // 0 and not become NaN through a division by zero.
    ClipBuilder silent(kRate);
    silent.Silence(0.1f).Normalize();
    EXPECT_FLOAT_EQ(Peak(*silent.Build("quiet")), 0.0f);
}

TEST(ClipBuilder, NoiseRepeatsForTheSameSeed) {
    // A fresh builder per call, so equal results can come from the seed alone. The lambda returns
    // the samples by value, which lets them outlive the clip.
    auto noise = [](std::uint64_t seed) {
        return ClipBuilder(kRate, seed)
            .Tone(Waveform::Noise, kRate, 0.0f, 0.1f)
            .Build("n")
            ->samples();
    };
    EXPECT_EQ(noise(7), noise(7));
    EXPECT_NE(noise(7), noise(8));
}

// Twelve notes double the frequency. Note 60 is nine below 69: 440 * 2^(-9/12) = 261.626.
TEST(ClipBuilder, MidiNotesAreEqualTempered) {
    EXPECT_FLOAT_EQ(ClipBuilder::MidiToFrequency(69), 440.0f);
    EXPECT_FLOAT_EQ(ClipBuilder::MidiToFrequency(81), 880.0f);
    EXPECT_FLOAT_EQ(ClipBuilder::MidiToFrequency(57), 220.0f);
    EXPECT_NEAR(ClipBuilder::MidiToFrequency(60), 261.626f, 1e-3f);
}

// Zero is refused for a frequency, a loop length and a sample rate, but a tone may have a duration
// of 0, as the length cases show.
TEST(ClipBuilder, ContentErrorsThrow) {
    ClipBuilder b(kRate);
    EXPECT_THROW(b.Tone(Waveform::Sine, 0.0f, 0.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(b.Tone(Waveform::Sine, 440.0f, -0.1f, 1.0f), std::invalid_argument);
    EXPECT_THROW(b.Tone(Waveform::Sine, 440.0f, 0.0f, -1.0f), std::invalid_argument);
    EXPECT_THROW(b.Loop(0.0f), std::invalid_argument);
    EXPECT_THROW(ClipBuilder(0), std::invalid_argument);
}
