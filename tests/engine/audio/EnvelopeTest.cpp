/*
 * Checks the gain curve of Envelope at chosen times, and the total length of a note including its
 * release. The gain cases sit on the corners of the curve and halfway between them.
 */
#include "engine/audio/Envelope.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Both held and t count from the start of the note; the release begins at held.
struct GainCase {
    Envelope envelope;
    float held;
    float t;
    float gain;
};

class EnvelopeGain : public testing::TestWithParam<GainCase> {};

constexpr Envelope kShaped{0.1f, 0.1f, 0.5f, 0.2f};
constexpr Envelope kSquare{0.0f, 0.0f, 1.0f, 0.0f};

}  // namespace

TEST_P(EnvelopeGain, FollowsAttackDecaySustainRelease) {
    const GainCase c = GetParam();
    EXPECT_NEAR(c.envelope.Gain(c.t, c.held), c.gain, 1e-5f) << "t " << c.t;
}

// With kShaped, t = 0.15 is halfway down the decay from 1 to 0.5, giving 0.75. At t = 1.1 half the
// release has passed, giving 0.25. kSquare is already silent at t = held.
INSTANTIATE_TEST_SUITE_P(
    Envelope, EnvelopeGain,
    testing::Values(GainCase{kShaped, 1.0f, -0.1f, 0.0f}, GainCase{kShaped, 1.0f, 0.0f, 0.0f},
                    GainCase{kShaped, 1.0f, 0.05f, 0.5f}, GainCase{kShaped, 1.0f, 0.1f, 1.0f},
                    GainCase{kShaped, 1.0f, 0.15f, 0.75f}, GainCase{kShaped, 1.0f, 0.2f, 0.5f},
                    GainCase{kShaped, 1.0f, 0.9f, 0.5f}, GainCase{kShaped, 1.0f, 1.1f, 0.25f},
                    GainCase{kShaped, 1.0f, 1.2f, 0.0f}, GainCase{kShaped, 1.0f, 5.0f, 0.0f},
                    // let go in the attack: the release starts from the level reached
                    GainCase{kShaped, 0.05f, 0.05f, 0.5f}, GainCase{kShaped, 0.05f, 0.15f, 0.25f},
                    GainCase{kSquare, 1.0f, 0.0f, 1.0f}, GainCase{kSquare, 1.0f, 0.999f, 1.0f},
                    GainCase{kSquare, 1.0f, 1.0f, 0.0f}));

TEST(Envelope, LengthAddsTheRelease) {
    EXPECT_FLOAT_EQ(kShaped.Length(1.0f), 1.2f);
    EXPECT_FLOAT_EQ(kSquare.Length(0.5f), 0.5f);
}
