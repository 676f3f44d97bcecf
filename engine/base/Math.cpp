/*
 * Implements interpolation, stepping, angle and rotation helpers as free functions without shared
 * state. Several clamped variants limit t and hand over to an unclamped form, while angles stay in
 * degrees until a trigonometric or glm call needs radians. Much of the quaternion code relies on
 * Normalize, which turns a near-zero quaternion into the identity. EulerAngles undoes the
 * multiplication order used by Euler.
 */
#include "engine/base/Math.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine::math {

float Clamp(float value, float min, float max) {
    // Both comparisons are false for NaN, so a NaN value comes back unchanged.
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    // Also works for a falling range: a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

float SmoothStep(float a, float b, float t) {
    t = Clamp01(t);
    // 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.1875 - 0.03125 = 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return b * t + a * (1.0f - t);
}

float Repeat(float t, float length) {
    // floor rather than truncation wraps negatives upwards: t = -30 with length 360 gives -30 +
    // 360 = 330. The clamp catches a result that rounding pushes just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // One period is there and back, hence twice the length: t = 4 with length 3 stays 4, then 3 -
    // |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
    // below.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot. A negative maxDelta fails this test and
    // moves away from the target.
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach the target is returned as given, so 350 to 10 with a step of 30 yields 10
    // rather than 370.
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    // Aims at the target's equivalent nearest to current, so the scalar step goes the short way:
    // 350 to 10 with a step of 5 gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

int RoundToInt(float value) {
    // Explicit rather than std::nearbyint so the result never depends on the FPU rounding mode.
    const double floor = std::floor(static_cast<double>(value));
    const double fraction = static_cast<double>(value) - floor;
    double rounded = floor;
    // An odd floor rounds a half up and an even one keeps it: 2.5 gives 2, 3.5 gives 4, -2.5 has
    // floor -3 and gives -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) {
        rounded = floor + 1.0;
    }
    return static_cast<int>(rounded);
}

int FloorToInt(float value) {
    // The cast alone truncates towards zero, which would turn -1.5 into -1 instead of -2.
    return static_cast<int>(std::floor(value));
}

int CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

bool Approximately(float a, float b) {
    // Relative for large magnitudes, a few denormals near zero.
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // Around 1000 the tolerance is about 0.001. The comparison is strict, so the denormal term is
    // what lets 0 equal 0.
    return std::fabs(b - a) < std::max(1e-6f * scale, FLT_TRUE_MIN * 8.0f);
}

float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
            LerpUnclamped(a.a, b.a, t)};
}

Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}

Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    const Vector2 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test matters when maxDistance is negative: equal points would otherwise reach the
    // division by distance.
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistance;
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistance;
}

bool Equals(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return glm::dot(d, d) < kVectorEpsilon * kVectorEpsilon;
}

bool Equals(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return glm::dot(d, d) < kVectorEpsilon * kVectorEpsilon;
}

float Magnitude(Vector3 v) {
    return glm::length(v);
}

float Distance(Vector3 a, Vector3 b) {
    return glm::length(a - b);
}

Vector3 Normalized(Vector3 v) {
    const float length = glm::length(v);
    // Callers cannot count on a unit result: input this short gives zero, not a direction blown up
    // from rounding.
    if (length <= kVectorEpsilon) {
        return Vector3(0.0f);
    }
    return v / length;
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    const float length = glm::length(v);
    if (length <= maxLength || length == 0.0f) {
        return v;
    }
    // Scaling keeps the direction: (3, 4, 0) limited to 2 is multiplied by 2 / 5, giving (1.2,
    // 1.6, 0).
    return v * (maxLength / length);
}

Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float lengthSquared = glm::dot(onNormal, onNormal);
    if (lengthSquared < FLT_EPSILON) {
        return Vector3(0.0f);
    }
    // Dividing by the squared length means onNormal need not be a unit vector.
    return onNormal * (glm::dot(v, onNormal) / lengthSquared);
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // A near-zero normal projects to zero, so v then comes back unchanged.
    return v - Project(v, planeNormal);
}

namespace {

// Any unit vector perpendicular to a unit vector.
Vector3 AnyPerpendicular(Vector3 unit) {
    // Crossing with a nearly parallel axis would give almost nothing to normalise, so a vector
    // close to the X axis uses Up instead.
    const Vector3 other = std::fabs(unit.x) < 0.9f ? Right() : Up();
    return glm::normalize(glm::cross(unit, other));
}

}  // namespace

Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    t = Clamp01(t);
    const float lengthA = glm::length(a);
    const float lengthB = glm::length(b);
    // A near-zero vector has no direction to rotate, so blend in a straight line.
    if (lengthA < kVectorEpsilon || lengthB < kVectorEpsilon) {
        return LerpUnclamped(a, b, t);
    }
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;
    const float angle = Angle(dirA, dirB) * kDeg2Rad;
    // Length and direction are interpolated apart: halfway from (2, 0, 0) to (0, 4, 0) has length
    // 3 and points 45 degrees between them.
    const float length = LerpUnclamped(lengthA, lengthB, t);
    if (angle < 1e-6f) {
        return glm::normalize(LerpUnclamped(dirA, dirB, t)) * length;
    }
    Vector3 axis = glm::cross(dirA, dirB);
    const float axisLength = glm::length(axis);
    // Opposite directions have a vanishing cross product, and the half turn may then go round any
    // perpendicular axis.
    axis = axisLength > 1e-6f ? axis / axisLength : AnyPerpendicular(dirA);
    return (glm::angleAxis(angle * t, axis) * dirA) * length;
}

float Angle(Vector3 from, Vector3 to) {
    if (glm::dot(from, from) * glm::dot(to, to) < 1e-15f) {
        return 0.0f;
    }
    // atan2 of |cross| and dot keeps precision at small and near-opposite angles, unlike acos.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * kRad2Deg;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Sign gives +1 for zero, so opposite vectors, or an axis lying in their plane, yield a
    // non-negative angle.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

bool Equals(Quaternion a, Quaternion b) {
    // For unit quaternions |dot| is the cosine of half the angle between them, so this accepts
    // differences up to roughly 0.16 degrees. The inputs are not normalised here.
    return std::fabs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; a negative dot means b's sign would lead the long way round,
    // so flip it.
    if (glm::dot(a, b) < 0.0f) {
        b = -b;
    }
    return Normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                a.z + (b.z - a.z) * t));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = Normalize(a);
    b = Normalize(b);
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    // sinTheta nears zero here and the weights below would divide by it; over so small an arc a
    // normalised straight blend serves.
    if (cosTheta > 1.0f - 1e-6f) {
        return Normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t,
                                    a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1; a t outside that range continues
    // along the same arc.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize(Quaternion(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y,
                                wa * a.z + wb * b.z));
}

float Angle(Quaternion a, Quaternion b) {
    // Half the angle of the relative rotation, from atan2 of its vector part and |w|: precise
    // down to tiny angles, where 2 * acos(dot) is dominated by rounding.
    const Quaternion relative = glm::conjugate(Normalize(a)) * Normalize(b);
    const float sinHalf = glm::length(Vector3(relative.x, relative.y, relative.z));
    // Using |w| treats q and -q alike and keeps the result within 0..180.
    return 2.0f * std::atan2(sinHalf, std::fabs(relative.w)) * kRad2Deg;
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const float length = glm::length(axis);
    // The axis may have any other length; one this short defines no direction and gives no
    // rotation.
    if (length < 1e-6f) {
        return Identity();
    }
    return glm::angleAxis(degrees * kDeg2Rad, axis / length);
}

Quaternion Euler(Vector3 degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Up()) * AngleAxis(x, Right()) * AngleAxis(z, Forward());
}

namespace {

float WrapDegrees(double radians) {
    auto degrees = static_cast<float>(radians * (180.0 / 3.14159265358979323846));
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    // -1e-8 + 360 rounds to 360 in float; keep the promise of [0, 360).
    if (degrees >= 360.0f) {
        degrees = 0.0f;
    }
    return degrees;
}

}  // namespace

Vector3 EulerAngles(Quaternion q) {
    // The matrix formulas below hold only for a unit quaternion.
    q = Normalize(q);
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    // Rotation matrix entries (row, column) of R = Ry * Rx * Rz, computed in double.
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m01 = 2.0 * (x * y - w * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m21 = 2.0 * (y * z + w * x);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);
    // m12 = -sin X and row 1 is cos X * (sin Z, cos Z, .); atan2 rather than asin keeps X
    // accurate near +-90, where asin's slope blows up.
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    const double sinX = -m12;
    const double pitch = std::atan2(sinX, cosX);
    // Near +-90 the Y and Z read from row 1 and column 2 are noise over cos X, but Y - Z
    // (looking down) or Y + Z (looking up) is well defined by the other four entries. Taking
    // that combination exactly keeps the rotation right whatever split of it the noise picks.
    const double yaw = cosX > 1e-6 ? std::atan2(m02, m22) : 0.0;
    double roll = 0.0;
    if (sinX >= 0.0) {
        const double yawMinusRoll = std::atan2(m01 - m20, m00 + m21);
        roll = yaw - yawMinusRoll;
        if (cosX <= 1e-6) {
            // At the pole the whole combined turn goes to Y and Z is reported as 0: Euler(90, 30,
            // 10) reads back as about (90, 20, 0).
            return {WrapDegrees(pitch), WrapDegrees(yawMinusRoll), 0.0f};
        }
    } else {
        const double yawPlusRoll = std::atan2(-(m01 + m20), m00 - m21);
        roll = yawPlusRoll - yaw;
        if (cosX <= 1e-6) {
            return {WrapDegrees(pitch), WrapDegrees(yawPlusRoll), 0.0f};
        }
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const float forwardLength = glm::length(forward);
    if (forwardLength < 1e-6f) {
        return Identity();
    }
    const Vector3 f = forward / forwardLength;
    // The order matters: up x forward gives +X for +Y and +Z, while the reverse would give a
    // mirrored basis.
    Vector3 right = glm::cross(up, f);
    const float rightLength = glm::length(right);
    // A near-zero up vector takes this path as well.
    if (rightLength < 1e-6f) {
        // Up is parallel to forward: any roll will do, take the shortest turn from +Z.
        return FromToRotation(Forward(), f);
    }
    right /= rightLength;
    // The given up may lean towards forward; recomputing it makes the three columns orthonormal,
    // as quat_cast needs.
    const Vector3 realUp = glm::cross(f, right);
    return Normalize(glm::quat_cast(glm::mat3(right, realUp, f)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const float lengthFrom = glm::length(from);
    const float lengthTo = glm::length(to);
    if (lengthFrom < 1e-6f || lengthTo < 1e-6f) {
        return Identity();
    }
    const Vector3 a = from / lengthFrom;
    const Vector3 b = to / lengthTo;
    const float cosTheta = glm::dot(a, b);
    // For opposite vectors both 1 + cos and the cross product vanish, leaving nothing to
    // normalise, so make an explicit half turn.
    if (cosTheta < -1.0f + 1e-6f) {
        return glm::angleAxis(kPi, AnyPerpendicular(a));
    }
    // Half-way quaternion: (1 + cos, a x b) normalised is the rotation by the angle between.
    const Vector3 axis = glm::cross(a, b);
    // For +X to +Y this is (1, 0, 0, 1), normalised to about (0.707, 0, 0, 0.707): a 90 degree
    // turn about Z.
    return Normalize(Quaternion(1.0f + cosTheta, axis.x, axis.y, axis.z));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Guards the division below.
    if (angle == 0.0f) {
        return to;
    }
    // The step becomes a share of the whole arc, 30 of 90 degrees being t = 1/3, and the cap at 1
    // stops it passing the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Inverse(Quaternion q) {
    return glm::inverse(q);
}

Quaternion Normalize(Quaternion q) {
    const float lengthSquared = glm::dot(q, q);
    // The limit applies to the squared length, so it corresponds to a length of 1e-10.
    if (lengthSquared < 1e-20f) {
        return Identity();
    }
    return q * (1.0f / std::sqrt(lengthSquared));
}

}  // namespace engine::math
