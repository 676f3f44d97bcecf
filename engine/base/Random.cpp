#include "engine/base/Random.h"

#include <cmath>

// A fused multiply-add rounds differently from a multiply then an add; keep every target on the
// separate operations so results match across compilers and CPUs.
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t RotateLeft(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    // SplitMix64 spreads any seed (0 included) over the state; it never yields all zeros in
    // two consecutive outputs, which is the one state xoshiro cannot leave.
    std::uint64_t s = seed;
    const std::uint64_t a = SplitMix64(s);
    const std::uint64_t b = SplitMix64(s);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const auto span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    // Lemire's multiply-and-reject: unbiased, and usually a single draw.
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps: exact in float, and both 0 and 1 are reachable.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    const float t = Value();
    const float value = min * (1.0f - t) + max * t;
    // Rounding of the blend must not step outside the promised closed interval.
    const float low = min < max ? min : max;
    const float high = min < max ? max : min;
    return value < low ? low : (value > high ? high : value);
}

Vector3 Random::InsideUnitSphere() {
    // Rejection from the cube keeps the distribution uniform without trigonometry.
    for (;;) {
        // One draw per statement: argument evaluation order differs between compilers.
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        const Vector3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        const Vector3 p = InsideUnitSphere();
        const float lengthSquared = glm::dot(p, p);
        // Too close to the centre the direction is dominated by rounding.
        if (lengthSquared > 1e-4f) {
            return p / std::sqrt(lengthSquared);
        }
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const Vector2 p(x, y);
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

Quaternion Random::RotationUniform() {
    // Marsaglia's method: two points in the unit disc give a uniform point on the 3-sphere.
    Vector2 a;
    float sa = 0.0f;
    do {
        a = InsideUnitCircle();
        sa = glm::dot(a, a);
    } while (sa >= 1.0f);
    Vector2 b;
    float sb = 0.0f;
    do {
        b = InsideUnitCircle();
        sb = glm::dot(b, b);
    } while (sb >= 1.0f || sb < 1e-8f);
    const float k = std::sqrt((1.0f - sa) / sb);
    return Quaternion(a.x, a.y, b.x * k, b.y * k);
}

}  // namespace engine
