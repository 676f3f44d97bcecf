/*
 * Checks how a clip turns keys into values: positions under three interpolation modes, rotations
 * by slerp, Euler angles one by one and colours by channel. A test builds a short clip, adds a
 * track and samples it; the sample is a Vector4 whatever the track holds. The last test checks
 * that malformed tracks and a clip without length are refused with an exception.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/base/Math.h"

using namespace engine;

namespace {

// A sample holds a rotation as x, y, z, w, while the quaternion's constructor takes w first.
Quaternion QuaternionOf(Vector4 v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}

}  // namespace

TEST(AnimationClip, SamplesPositionKeysByInterpolationMode) {
    struct Case {
        KeyInterpolation mode;
        float time;
        float expectedZ;
    };
    // The keys put z at 0, 2 and 4 at 0, 1 and 2 seconds. Step keeps the earlier key up to the
    // very moment of the next one, so 0.99 still gives 0.
    const Case cases[] = {
        {KeyInterpolation::Linear, -1.0f, 0.0f},  // before the first key
        {KeyInterpolation::Linear, 0.5f, 1.0f},
        {KeyInterpolation::Linear, 1.5f, 3.0f},
        {KeyInterpolation::Linear, 9.0f, 4.0f},  // after the last key
        {KeyInterpolation::Step, 0.99f, 0.0f},
        {KeyInterpolation::Step, 1.0f, 2.0f},
        {KeyInterpolation::Smooth, 0.25f, 2.0f * 0.15625f},  // 3t^2 - 2t^3 at a quarter
        {KeyInterpolation::Smooth, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        AnimationClip clip("Slide", 2.0f);
        clip.AddPositionTrack("Door", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 2}}, {2.0f, {0, 0, 4}}},
                              c.mode);
        const Vector4 v = clip.tracks()[0].Sample(c.time);
        EXPECT_NEAR(v.z, c.expectedZ, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.time;
    }
}

TEST(AnimationClip, RotationKeysSlerpTheShortWay) {
    AnimationClip clip("Turn", 1.0f);
    // The second key is given as the negated quaternion: the same rotation, the far hemisphere.
    const Quaternion ninety = math::Euler(0, 90, 0);
    // Blended as given, the keys would turn 270 degrees backwards and stand at -135 half-way, not
    // at 45.
    clip.AddRotationTrack("", {{0.0f, math::Identity()}, {1.0f, -ninety}});
    const Quaternion half = QuaternionOf(clip.tracks()[0].Sample(0.5f));
    EXPECT_TRUE(math::Equals(half, math::Euler(0, 45, 0)));
}

TEST(AnimationClip, EulerKeysTurnEachAngleOnItsOwn) {
    AnimationClip clip("Spin", 1.0f);
    clip.AddEulerTrack("Wheel", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 360}}});
    // A full turn: half-way is upside down, which a slerp between equal rotations never reaches.
    const Vector4 half = clip.tracks()[0].Sample(0.5f);
    EXPECT_FLOAT_EQ(half.z, 180.0f);
}

TEST(AnimationClip, ColorKeysInterpolateEveryChannel) {
    AnimationClip clip("Fade", 1.0f);
    clip.AddColorTrack("Image", "color", {{0.0f, Color{1, 0, 0, 0}}, {1.0f, Color{0, 1, 0, 1}}});
    const Vector4 v = clip.tracks()[0].Sample(0.25f);
    EXPECT_FLOAT_EQ(v.x, 0.75f);
    EXPECT_FLOAT_EQ(v.y, 0.25f);
    EXPECT_FLOAT_EQ(v.w, 0.25f);
    EXPECT_EQ(clip.tracks()[0].colorProperty, "color");
}

TEST(AnimationClip, RejectsBadTracks) {
    // The rules broken, in order: a track needs keys, key times must rise, they may not be
    // negative, and an object takes one rotation track.
    const std::function<void(AnimationClip&)> bad[] = {
        [](AnimationClip& c) { c.AddPositionTrack("A", {}); },
        [](AnimationClip& c) {
            c.AddScaleTrack("A", {{0.5f, {1, 1, 1}}, {0.5f, {2, 2, 2}}});
        },
        [](AnimationClip& c) {
            c.AddScaleTrack("A", {{-0.1f, {1, 1, 1}}});
        },
        [](AnimationClip& c) {
            c.AddEulerTrack("A", {{0.0f, {0, 0, 0}}});
            c.AddRotationTrack("A", {{0.0f, math::Identity()}});  // one rotation per object
        },
    };
    for (const auto& add : bad) {
        // A new clip for each entry, so a track left by an earlier one cannot cause the exception.
        AnimationClip clip("Clip", 1.0f);
        EXPECT_THROW(add(clip), std::invalid_argument);
    }
    EXPECT_THROW(AnimationClip("Empty", 0.0f), std::invalid_argument);
}
