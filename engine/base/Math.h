#pragma once

#include "engine/base/Types.h"

// Scalar, vector and rotation helpers with the exact semantics the game's tuning numbers assume.
// Space is left-handed: Y up, +Z forward, +X right. Angles are degrees unless a name says
// otherwise. Euler angles apply Z, then X, then Y (q = qY * qX * qZ); a positive X angle pitches
// the forward vector down and a positive Y angle yaws it towards +X.
namespace engine::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Vector equality tolerance: |a - b| below this counts as equal.
inline constexpr float kVectorEpsilon = 1e-5f;

inline constexpr Vector3 Forward() {
    return {0.0f, 0.0f, 1.0f};
}
inline constexpr Vector3 Back() {
    return {0.0f, 0.0f, -1.0f};
}
inline constexpr Vector3 Up() {
    return {0.0f, 1.0f, 0.0f};
}
inline constexpr Vector3 Down() {
    return {0.0f, -1.0f, 0.0f};
}
inline constexpr Vector3 Right() {
    return {1.0f, 0.0f, 0.0f};
}
inline constexpr Vector3 Left() {
    return {-1.0f, 0.0f, 0.0f};
}
inline Quaternion Identity() {
    return {1.0f, 0.0f, 0.0f, 0.0f};
}

// Scalars.
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);  // clamped; 0 when a == b
float SmoothStep(float a, float b, float t);       // Hermite ease between a and b, t clamped
float Repeat(float t, float length);               // t wrapped into [0, length]
float PingPong(float t, float length);             // t bouncing between 0 and length
float DeltaAngle(float current, float target);     // shortest signed difference, (-180, 180]
float LerpAngle(float a, float b, float t);        // shortest way round, t clamped
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
int RoundToInt(float value);  // halves go to the even neighbour
int FloorToInt(float value);
int CeilToInt(float value);
bool Approximately(float a, float b);
float Sign(float value);  // +1 for zero

// Vectors.
Vector2 Lerp(Vector2 a, Vector2 b, float t);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Color Lerp(Color a, Color b, float t);
Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
bool Equals(Vector2 a, Vector2 b);
bool Equals(Vector3 a, Vector3 b);
float Magnitude(Vector3 v);
float Distance(Vector3 a, Vector3 b);
Vector3 Normalized(Vector3 v);  // zero for (near) zero vectors
Vector3 ClampMagnitude(Vector3 v, float maxLength);
Vector3 Project(Vector3 v, Vector3 onNormal);
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
// Rotates the direction of a towards b and interpolates the magnitude; t clamped.
Vector3 Slerp(Vector3 a, Vector3 b, float t);
float Angle(Vector3 from, Vector3 to);  // unsigned, 0..180
// Angle from `from` to `to` carrying the sign of dot(axis, cross(from, to)).
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

// Rotations.
bool Equals(Quaternion a, Quaternion b);                // same rotation (q and -q are equal)
Quaternion Lerp(Quaternion a, Quaternion b, float t);   // shortest way, normalised, t clamped
Quaternion Slerp(Quaternion a, Quaternion b, float t);  // shortest way, t clamped
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
float Angle(Quaternion a, Quaternion b);  // degrees between the two rotations
Quaternion AngleAxis(float degrees, Vector3 axis);
Quaternion Euler(Vector3 degrees);
Quaternion Euler(float x, float y, float z);
Vector3 EulerAngles(Quaternion q);  // each component in [0, 360)
// Rotation taking +Z to forward with +Y as close to up as possible; identity for zero forward.
Quaternion LookRotation(Vector3 forward, Vector3 up = Up());
Quaternion FromToRotation(Vector3 from, Vector3 to);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
Quaternion Inverse(Quaternion q);
Quaternion Normalize(Quaternion q);  // identity for a zero quaternion

}  // namespace engine::math
