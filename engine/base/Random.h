#pragma once

#include <cstdint>

#include "engine/base/Types.h"

namespace engine {

// The seeded random source of a run. One instance lives in the frame loop and is handed to
// whoever needs it, so a seed reproduces a whole session. Every mapping from raw bits to values
// is our own integer and IEEE arithmetic (no std:: distributions, no trigonometry), so a seed
// gives the same numbers with any compiler and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed);

    void Seed(std::uint64_t seed);

    // Next raw 32 bits (xoshiro128**).
    std::uint32_t NextUInt();
    // Integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Float in [0, 1], both ends included.
    float Value();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Vector2 InsideUnitCircle();
    Quaternion RotationUniform();

private:
    std::uint32_t state_[4];
};

}  // namespace engine
