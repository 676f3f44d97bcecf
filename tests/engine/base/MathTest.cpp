/*
 * Pins down the conventions of the math helpers: angles in degrees, +Z forward, +X right and +Y
 * up, with Euler rotations applied in the order Z, X, Y. Scalar helpers are checked with tables of
 * exact values, including clamping, wrapping and equal end points. Rotations are mostly checked by
 * what they do to a vector or by the angle between two of them, because different Euler triples,
 * and a quaternion and its negation, can describe the same rotation.
 */
#include "engine/base/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Random.h"

namespace engine {
namespace {

using namespace math;

// Compares component by component, so a failure names the axis that is off.
void ExpectNear(Vector3 expected, Vector3 actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST(Math, PositivePitchTurnsForwardDownAndPositiveYawTurnsItRight) {
    // Pitching by 30 takes (0, 0, 1) to (0, -sin 30, cos 30), which is (0, -0.5, 0.866).
    const Vector3 pitched = Euler(30.0f, 0.0f, 0.0f) * Forward();
    ExpectNear({0.0f, -0.5f, std::sqrt(3.0f) / 2.0f}, pitched);
    ExpectNear(Right(), Euler(0.0f, 90.0f, 0.0f) * Forward());
    ExpectNear(Up(), Euler(0.0f, 0.0f, 90.0f) * Right());
}

// Each pair of axes is rotated by 90 so that applying them in any other order lands the probe
// vector somewhere else.
TEST(Math, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 probe;
        Vector3 expected;
    };
    const Case cases[] = {
        {{90, 90, 0}, Up(), Right()},       // X before Y
        {{0, 90, 90}, Right(), Up()},       // Z before Y
        {{90, 0, 90}, Right(), Forward()},  // Z before X
        {{90, 90, 90}, Right(), Right()},   // Z: right->up, X: up->forward, Y: forward->right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        // The vector and the three-number forms of Euler must agree.
        ExpectNear(c.expected, Euler(c.euler) * c.probe);
        ExpectNear(c.expected, Euler(c.euler.x, c.euler.y, c.euler.z) * c.probe);
    }
}

TEST(Math, EulerAnglesInvertsEulerAwayFromTheGimbal) {
    // Pitches stay strictly between -90 and 90, where a rotation has one set of angles in this
    // range, so the angles themselves can be compared.
    const Vector3 cases[] = {
        {0, 0, 0},       {30, 0, 0},         {0, 45, 0},     {0, 0, 60},
        {-30, 200, 10},  {45, -135, 90},     {80, 10, -170}, {-85, 350, 5},
        {89.5f, 30, 40}, {-89.5f, 123, -45}, {12, 359, 181}, {-60, 720, -720},
    };
    for (const Vector3& angles : cases) {
        SCOPED_TRACE(testing::Message() << angles.x << "," << angles.y << "," << angles.z);
        const Vector3 back = EulerAngles(Euler(angles));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // Results lie in [0, 360), so -30 comes back as 330 and 720 as 0. DeltaAngle compares
            // them without regard to full turns.
            EXPECT_NEAR(0.0f, DeltaAngle(angles[i], back[i]), 2e-3f);
        }
    }
}

// At a pitch of 90 or -90, Y and Z turn about the same axis, so many triples give one rotation.
// The test compares the rotations and not the angles.
TEST(Math, EulerAnglesGivesTheSameRotationAtAndNearStraightUpOrDown) {
    const Vector3 cases[] = {
        {90, 0, 0},       {-90, 0, 0},       {90, 30, 40},         {-90, 30, 40},
        {89.99f, 70, 80}, {-89.99f, 70, 80}, {89.9999f, -20, 150}, {270, 10, 20},
    };
    for (const Vector3& angles : cases) {
        SCOPED_TRACE(testing::Message() << angles.x << "," << angles.y << "," << angles.z);
        const Quaternion q = Euler(angles);
        const Vector3 back = EulerAngles(q);
        EXPECT_LT(Angle(q, Euler(back)), 1e-3f);
        // Brings a pitch such as 270 back to -90 before checking that it stays within a quarter
        // turn.
        const float pitch = back.x > 180.0f ? back.x - 360.0f : back.x;
        EXPECT_LE(std::fabs(pitch), 90.0f);
    }
    // Exactly straight down only Y - Z is defined; Z reads back as 0.
    const Vector3 down = EulerAngles(Euler(90, 50, 20));
    EXPECT_NEAR(90.0f, down.x, 1e-3f);
    // The expected yaw is Y - Z = 50 - 20 = 30.
    EXPECT_NEAR(30.0f, down.y, 1e-2f);
    EXPECT_EQ(0.0f, down.z);
}

TEST(Math, EulerAnglesRoundTripsRandomRotations) {
    // The fixed seed repeats the same 2000 rotations on each run, so the index printed on failure
    // identifies the case.
    Random random(7);
    for (int i = 0; i < 2000; ++i) {
        const Quaternion q = random.RotationUniform();
        const Vector3 back = EulerAngles(q);
        ASSERT_LT(Angle(q, Euler(back)), 1e-3f) << i;
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_GE(back[axis], 0.0f);
            ASSERT_LT(back[axis], 360.0f);
        }
    }
}

// Adding 360 to -1e-6 rounds to exactly 360 in float, where neighbouring values are about 3e-5
// apart. A plain wrap would therefore break the half-open range.
TEST(Math, EulerAnglesOfTinyNegativeAnglesStayBelow360) {
    const Vector3 back = EulerAngles(Euler(-1e-6f, -1e-6f, -1e-6f));
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(back[i], 360.0f);
        EXPECT_GE(back[i], 0.0f);
    }
    EXPECT_EQ(Vector3(0.0f), EulerAngles(Identity()));
}

TEST(Math, RoundToIntSendsHalvesToTheEvenNeighbour) {
    const std::pair<float, int> cases[] = {
        {0.5f, 0},   {1.5f, 2},  {2.5f, 2},  {3.5f, 4},    {-0.5f, 0},   {-1.5f, -2},
        {-2.5f, -2}, {0.49f, 0}, {0.51f, 1}, {-0.51f, -1}, {2.4999f, 2}, {7.0f, 7},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(expected, RoundToInt(value)) << value;
    }
    // Floor and ceiling follow the number line and do not cut towards zero: -0.5 goes down to -1.
    EXPECT_EQ(-1, FloorToInt(-0.5f));
    EXPECT_EQ(0, CeilToInt(-0.5f));
    EXPECT_EQ(2, CeilToInt(1.01f));
}

TEST(Math, SmoothStepEasesWithClampedT) {
    // The curve is t * t * (3 - 2t): t = 0.25 gives 0.0625 * 2.5 = 0.15625. Between 10 and 20 that
    // becomes 11.5625.
    const struct {
        float a, b, t, expected;
    } cases[] = {
        {0, 1, 0.5f, 0.5f},      {0, 1, 0.25f, 0.15625f}, {10, 20, 0.25f, 11.5625f},
        {1, 0, 0.25f, 0.84375f}, {0, 1, -1, 0},           {0, 1, 2, 1},
        {5, 5, 0.3f, 5},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.expected, SmoothStep(c.a, c.b, c.t)) << c.a << " " << c.b << " " << c.t;
    }
}

TEST(Math, LerpAngleTakesTheShortWayRound) {
    // The result is not wrapped: from 350 to 10 the way is +20, so halfway is 360. From 0 to 270
    // it is -90, so halfway is -45.
    const struct {
        float a, b, t, expected;
    } cases[] = {
        {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0},   {0, 270, 0.5f, -45}, {0, 90, 2, 90},
        {0, 90, -1, 0},       {720, 90, 0.5f, 765}, {0, 180, 0.5f, 90},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.expected, LerpAngle(c.a, c.b, c.t)) << c.a << " " << c.b << " " << c.t;
    }
    // Differences lie above -180 and up to 180, so a half turn counts as positive and 190 becomes
    // -170.
    EXPECT_FLOAT_EQ(180, DeltaAngle(0, 180));
    EXPECT_FLOAT_EQ(-170, DeltaAngle(0, 190));
    EXPECT_FLOAT_EQ(90, DeltaAngle(1080, 90));
    EXPECT_FLOAT_EQ(-20, DeltaAngle(10, 350));
}

TEST(Math, PingPongAndRepeatWrap) {
    // With length 2 the pattern repeats after 4: 5.5 wraps to 1.5, and -1 wraps to 3, which is on
    // the way back down at 1.
    const std::pair<float, float> pingPong[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5.5f, 1.5f}, {-1, 1}, {-3, 1},
    };
    for (const auto& [t, expected] : pingPong) {
        EXPECT_FLOAT_EQ(expected, PingPong(t, 2.0f)) << t;
    }
    // The result takes no negative sign from its input, unlike std::fmod, which would give -1.
    EXPECT_FLOAT_EQ(2, Repeat(-1, 3));
    EXPECT_FLOAT_EQ(1.5f, Repeat(7.5f, 3));
    EXPECT_FLOAT_EQ(0, Repeat(6, 3));
}

TEST(Math, LerpClampsTAndMoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(1.0f, Lerp(0, 1, 3));
    EXPECT_FLOAT_EQ(0.0f, Lerp(0, 1, -3));
    EXPECT_FLOAT_EQ(3.0f, LerpUnclamped(0, 1, 3));
    EXPECT_FLOAT_EQ(0.25f, InverseLerp(10, 20, 12.5f));
    EXPECT_FLOAT_EQ(1.0f, InverseLerp(10, 20, 30));
    // Equal ends would divide 0 by 0; the result is defined as 0.
    EXPECT_FLOAT_EQ(0.0f, InverseLerp(5, 5, 5));
    EXPECT_FLOAT_EQ(0.0f, Clamp01(-2));
    EXPECT_EQ(3, Clamp(7, 1, 3));
    EXPECT_FLOAT_EQ(1.5f, MoveTowards(1, 5, 0.5f));
    EXPECT_FLOAT_EQ(5.0f, MoveTowards(4.8f, 5, 0.5f));
    EXPECT_FLOAT_EQ(0.5f, MoveTowards(1, -5, 0.5f));
    EXPECT_FLOAT_EQ(355.0f, MoveTowardsAngle(350, 10, 5));
    // A step that reaches the target returns the target itself, 10, and not the unwrapped 370.
    EXPECT_FLOAT_EQ(10.0f, MoveTowardsAngle(350, 10, 30));
    EXPECT_FLOAT_EQ(1.0f, Sign(0.0f));
    EXPECT_FLOAT_EQ(-1.0f, Sign(-0.1f));
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.0001f));
    // The tolerance grows with the values: 0.5 passes at a million, while 0.0001 fails at 1. Next
    // to zero it is tiny, so even 1e-30 counts as different.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
}

TEST(Math, VectorEqualityToleratesLessThanOneHundredThousandth) {
    const Vector3 a(1, 2, 3);
    EXPECT_TRUE(Equals(a, a + Vector3(9e-6f, 0, 0)));
    EXPECT_FALSE(Equals(a, a + Vector3(1.1e-5f, 0, 0)));
    // The tolerance is on the distance, not per component.
    EXPECT_TRUE(Equals(a, a + Vector3(6e-6f, 6e-6f, 0)));
    // The offset is 8e-6 * sqrt(2), about 1.13e-5, which is over the limit although both
    // components are under it. With 6e-6 the distance is about 8.5e-6.
    EXPECT_FALSE(Equals(a, a + Vector3(8e-6f, 8e-6f, 0)));
    EXPECT_TRUE(Equals(Vector2(1, 1), Vector2(1, 1 + 5e-6f)));
    EXPECT_FALSE(Equals(Vector2(1, 1), Vector2(1, 1 + 2e-5f)));
}

TEST(Math, VectorLerpAndMoveTowards) {
    ExpectNear({2, 0, 0}, Lerp(Vector3(0), Vector3(2, 0, 0), 5));
    ExpectNear({4, 0, 0}, LerpUnclamped(Vector3(0), Vector3(2, 0, 0), 2));
    ExpectNear({0, 0.5f, 0}, MoveTowards(Vector3(0), Vector3(0, 3, 0), 0.5f));
    ExpectNear({0, 3, 0}, MoveTowards(Vector3(0), Vector3(0, 3, 0), 5));
    const Color mid = Lerp(Color{0, 0, 0, 0}, Color{1, 0.5f, 0, 1}, 0.5f);
    EXPECT_EQ((Color{0.5f, 0.25f, 0, 0.5f}), mid);
}

TEST(Math, VectorSlerpRotatesDirectionAndBlendsLength) {
    const float h = std::sqrt(0.5f);
    // Halfway is 45 degrees between the axes with length (1 + 2) / 2 = 1.5, so both components are
    // 1.5 * sqrt(0.5).
    ExpectNear({1.5f * h, 0, 1.5f * h}, Slerp(Vector3(1, 0, 0), Vector3(0, 0, 2), 0.5f));
    ExpectNear({0, 0, 2}, Slerp(Vector3(1, 0, 0), Vector3(0, 0, 2), 7));
    // Opposite directions leave the plane of rotation open, so the test asks just for a unit
    // vector at right angles to the start.
    const Vector3 across = Slerp(Right(), Left(), 0.5f);
    EXPECT_NEAR(1.0f, glm::length(across), 1e-5f);
    EXPECT_NEAR(0.0f, glm::dot(across, Right()), 1e-5f);
}

TEST(Math, AnglesBetweenVectors) {
    EXPECT_NEAR(90.0f, Angle(Forward(), Right()), 1e-4f);
    EXPECT_NEAR(180.0f, Angle(Forward(), Back()), 1e-4f);
    EXPECT_NEAR(0.0f, Angle(Forward(), Vector3(0, 0, 5)), 1e-4f);
    // A zero vector has no direction; the angle is defined as 0 and must not be NaN.
    EXPECT_EQ(0.0f, Angle(Vector3(0), Forward()));
    // Small angles stay precise (acos would give 0 here).
    EXPECT_NEAR(0.01f, Angle(Forward(), Euler(0, 0.01f, 0) * Forward()), 1e-4f);
}

TEST(Math, SignedAngleTakesItsSignFromTheAxis) {
    EXPECT_NEAR(90.0f, SignedAngle(Forward(), Right(), Up()), 1e-4f);
    EXPECT_NEAR(-90.0f, SignedAngle(Forward(), Left(), Up()), 1e-4f);
    // Turning the axis over flips the sign for the same pair of vectors.
    EXPECT_NEAR(-90.0f, SignedAngle(Forward(), Right(), Down()), 1e-4f);
    for (float yaw : {30.0f, -60.0f, 170.0f}) {
        EXPECT_NEAR(yaw, SignedAngle(Forward(), Euler(0, yaw, 0) * Forward(), Up()), 1e-3f);
    }
    // A positive pitch (nose down) is positive about +X.
    EXPECT_NEAR(30.0f, SignedAngle(Forward(), Euler(30, 0, 0) * Forward(), Right()), 1e-3f);
}

TEST(Math, LookRotationBasics) {
    EXPECT_TRUE(Equals(Identity(), LookRotation(Forward())));
    // A zero direction gives no heading, and the result falls back to the identity.
    EXPECT_TRUE(Equals(Identity(), LookRotation(Vector3(0))));

    const Quaternion right = LookRotation(Right());
    ExpectNear(Right(), right * Forward());
    ExpectNear(Up(), right * Up());

    ExpectNear({45, 0, 0}, EulerAngles(LookRotation(Vector3(0, -1, 1))), 1e-3f);
    ExpectNear({0, 180, 0}, EulerAngles(LookRotation(Back())), 1e-3f);

    // Up is only a hint: the result's up is the hint made perpendicular to forward.
    const Vector3 forward = glm::normalize(Vector3(1, 0, 1));
    // The hint is not perpendicular to forward, so it cannot be kept as it is. Forward has to win,
    // and up leans towards the hint.
    const Quaternion tilted = LookRotation(forward, Vector3(0, 1, 1));
    ExpectNear(forward, tilted * Forward());
    const Vector3 up = tilted * Up();
    EXPECT_NEAR(0.0f, glm::dot(up, forward), 1e-5f);
    EXPECT_GT(glm::dot(up, Vector3(0, 1, 1)), 0.0f);

    // Roll comes from the up hint.
    ExpectNear(Right(), LookRotation(Forward(), Right()) * Up());

    // Forward parallel to up still faces forward.
    ExpectNear(Up(), LookRotation(Up()) * Forward());
    // Here the cross product of up and forward is zero, so a right axis has to come from
    // elsewhere. The length of 3 must not matter either.
    ExpectNear(Down(), LookRotation(Vector3(0, -3, 0)) * Forward());
}

TEST(Math, QuaternionAngleLerpAndSlerp) {
    const Quaternion yaw90 = Euler(0, 90, 0);
    EXPECT_NEAR(90.0f, Angle(Identity(), yaw90), 1e-3f);
    // A quaternion and its negation turn vectors the same way, so the angle between them is 0 and
    // Equals accepts them.
    EXPECT_NEAR(0.0f, Angle(yaw90, -yaw90), 1e-3f);
    EXPECT_TRUE(Equals(yaw90, -yaw90));

    EXPECT_LT(Angle(Euler(0, 45, 0), Slerp(Identity(), yaw90, 0.5f)), 1e-2f);
    // Shortest way round whichever sign the target has.
    EXPECT_LT(Angle(Euler(0, 45, 0), Slerp(Identity(), -yaw90, 0.5f)), 1e-2f);
    EXPECT_LT(Angle(yaw90, Slerp(Identity(), yaw90, 4.0f)), 1e-2f);

    const Quaternion lerped = Lerp(Identity(), -yaw90, 0.5f);
    // Halfway between these two, a plain component blend has length cos 22.5, about 0.924, so the
    // result must be normalized to remain a rotation.
    EXPECT_NEAR(1.0f, glm::length(lerped), 1e-6f);
    EXPECT_LT(Angle(Euler(0, 45, 0), lerped), 1e-2f);
    EXPECT_TRUE(Equals(Identity(), Lerp(Identity(), yaw90, -1.0f)));
}

TEST(Math, FromToRotationRotateTowardsAndInverse) {
    ExpectNear(Right(), FromToRotation(Forward(), Right()) * Forward());
    // Opposite vectors have a zero cross product, so the half turn needs some other perpendicular
    // axis.
    ExpectNear(Back(), FromToRotation(Forward(), Back()) * Forward());
    // Neither input has unit length; their directions alone decide the rotation.
    ExpectNear(glm::normalize(Vector3(1, 2, 3)),
               FromToRotation(Vector3(0, 5, 0), Vector3(1, 2, 3)) * Up());

    const Quaternion target = Euler(0, 90, 0);
    EXPECT_NEAR(10.0f, Angle(Identity(), RotateTowards(Identity(), target, 10)), 1e-2f);
    // 200 is more than the 90 degrees left, so the turn stops at the target.
    EXPECT_TRUE(Equals(target, RotateTowards(Identity(), target, 200)));

    const Quaternion q = Euler(10, 20, 30);
    EXPECT_TRUE(Equals(Identity(), q * Inverse(q)));
    // The axis has length 2, and the angle must still be 90.
    EXPECT_NEAR(90.0f, Angle(AngleAxis(90, Vector3(0, 2, 0)), Identity()), 1e-3f);
}

}  // namespace
}  // namespace engine
