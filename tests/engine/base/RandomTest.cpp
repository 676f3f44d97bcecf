/*
 * Checks a seeded random generator in two ways: by exact replay and by the shape of what it
 * returns. Equal seeds must give equal sequences across mixed calls, and for seed 42 the raw words
 * and two mappings are pinned to literal values. The other tests draw many samples from a fixed
 * seed and check bounds, coverage and averages, so a pass or failure repeats from run to run.
 * Since every call advances the shared state of its generator, the order of draws is part of what
 * is tested.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// A mixed sequence of calls, so any change in how a call consumes bits shows up.
std::vector<float> Draws(Random& random) {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        // Results 0 to 999 fit a float exactly, so the cast cannot hide a difference between two
        // sequences.
        out.push_back(static_cast<float>(random.Range(0, 1000)));
        out.push_back(random.Range(-5.0f, 5.0f));
        out.push_back(random.Value());
        // The sample is stored once so its three components come from a single call; calling again
        // per component would advance the generator further.
        const Vector3 p = random.InsideUnitSphere();
        out.insert(out.end(), {p.x, p.y, p.z});
        const Quaternion q = random.RotationUniform();
        out.insert(out.end(), {q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(12345);
    Random b(12345);
    EXPECT_EQ(Draws(a), Draws(b));

    Random c(12346);
    Random d(12345);
    EXPECT_NE(Draws(c), Draws(d));

    // Seeding again must discard whatever 50 rounds of draws left behind, so the reseeded
    // generator matches a fresh one.
    Random reseeded(1);
    Draws(reseeded);
    reseeded.Seed(12345);
    Random fresh(12345);
    EXPECT_EQ(Draws(fresh), Draws(reseeded));
}

// Pinned outputs: a seed must replay the same session on every build, so the generator and its
// mappings may not change silently.
TEST(Random, SequenceIsPinned) {
    Random random(42);
    const std::uint32_t expectedBits[] = {0x69E85A2Au, 0xF843FAD0u, 0x0105185Fu,
                                          0x8A1F1EA6u, 0xA66BE2A9u, 0x9844904Eu};
    for (std::uint32_t expected : expectedBits) {
        EXPECT_EQ(expected, random.NextUInt());
    }
    // Starting again from 42 ties the three tables to the same words. The first, 0x69E85A2A, is
    // about 0.4137 of 2^32: over the 100 values from -50 that gives 41 - 50 = -9, and over -1 to 1
    // it gives about -0.1726.
    Random ranges(42);
    const int expectedInts[] = {-9, 46, -50, 3, 15, 9, 18, 2};
    for (int expected : expectedInts) {
        EXPECT_EQ(expected, ranges.Range(-50, 50));
    }
    Random floats(42);
    const float expectedFloats[] = {-0.172596574f, 0.939574718f, -0.992032051f, 0.0790747404f,
                                    0.300167441f};
    for (float expected : expectedFloats) {
        EXPECT_EQ(expected, floats.Range(-1.0f, 1.0f));
    }
}

TEST(Random, IntRangeExcludesTheUpperBound) {
    const struct { int min, max; } cases[] = {{0, 10}, {-5, 5}, {3, 4}, {0, 2}, {-100, -97}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        Random random(99);
        // One counter per permitted value: -100 to -97 has three slots, for -100, -99 and -98. The
        // asserts below stop the test before a bad value could index outside the vector.
        std::vector<int> seen(static_cast<std::size_t>(c.max - c.min), 0);
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[static_cast<std::size_t>(v - c.min)];
        }
        for (int count : seen) {
            // With at most 10 values and 2000 draws, each is expected 200 times or more, so an
            // empty slot means a value cannot be reached.
            EXPECT_GT(count, 0);
        }
    }
}

TEST(Random, EmptyOrReversedIntRangeGivesTheMinimum) {
    Random random(5);
    EXPECT_EQ(5, random.Range(5, 5));
    // For a reversed range the result is the first argument, 7, not the smaller of the two.
    EXPECT_EQ(7, random.Range(7, 2));
    for (int i = 0; i < 100; ++i) {
        // The width here is 2^32 - 1, which does not fit in an int, so a signed subtraction of the
        // bounds would overflow.
        const int v = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, IntRangeIsUnbiased) {
    Random random(2024);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i) {
        ++counts[random.Range(0, 3)];
    }
    for (int count : counts) {
        // The standard deviation of each count is about 82, so 400 allows nearly five of them.
        EXPECT_NEAR(10000, count, 400);
    }
}

TEST(Random, FloatRangeStaysInsideTheClosedInterval) {
    const struct {
        // Unlike the integer form, a reversed pair such as 2, -1 spans the interval between its
        // ends, and either end may be returned.
        float min, max;
    } cases[] = {{0, 1}, {-2, 3}, {5, 5}, {2, -1}, {1e-7f, 2e-7f}, {-1e6f, 1e6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        Random random(3);
        const float low = std::min(c.min, c.max);
        const float high = std::max(c.min, c.max);
        float sum = 0;
        for (int i = 0; i < 2000; ++i) {
            const float v = random.Range(c.min, c.max);
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
            sum += v;
        }
        // The average must lie within 5% of the width from the middle: for -2 to 3 that is 0.5
        // plus or minus 0.25. The tiny extra term keeps the tolerance above zero for the 5, 5
        // case.
        EXPECT_NEAR((low + high) / 2, sum / 2000, (high - low) * 0.05f + 1e-9f);
    }
}

TEST(Random, ValueCoversZeroToOne) {
    Random random(8);
    // Each extreme starts at the opposite end, so the draws have to pull it across.
    float low = 1;
    float high = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // About ten of 10000 even draws fall in each outer thousandth.
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
}

TEST(Random, GeometricSamplesHaveTheirShapes) {
    Random random(11);
    Vector3 sphereSum(0);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_LE(glm::length(random.InsideUnitSphere()), 1.0f);
        const Vector3 on = random.OnUnitSphere();
        ASSERT_NEAR(1.0f, glm::length(on), 1e-5f);
        sphereSum += on;
        ASSERT_LE(glm::length(random.InsideUnitCircle()), 1.0f);
        ASSERT_NEAR(1.0f, glm::length(random.RotationUniform()), 1e-5f);
    }
    // Directions spread evenly: no octant is favoured.
    EXPECT_LT(glm::length(sphereSum / 5000.0f), 0.05f);
}

}  // namespace
}  // namespace engine
