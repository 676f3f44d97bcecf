/*
 * Compares the box tree with brute force on random boxes. The fixture keeps two arrays indexed by
 * user id, the current box and its tree leaf, and each test updates them together with the tree.
 * Overlap queries are checked against a scan of those arrays, and rays against a separate slab
 * test. A last test bounds the tree's height for sorted input, where a careless tree would grow
 * into a chain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/physics/AabbTree.h"

using namespace engine;

namespace {

// Slab test without the tree, for comparison.
bool RayHitsBox(Vector3 o, Vector3 d, const Bounds& b, float maxT, float& t) {
    float tmin = 0;
    float tmax = maxT;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it only has to start between
        // them. Dividing by zero here could give NaN for an origin exactly on a face.
        if (d[i] == 0) {
            if (o[i] < b.min[i] || o[i] > b.max[i])
                return false;
            continue;
        }
        float t1 = (b.min[i] - o[i]) / d[i];
        float t2 = (b.max[i] - o[i]) / d[i];
        // A negative direction meets the max face first, so the two are put in order of crossing.
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    t = tmin;
    return true;
}

struct AabbTreeFixture : ::testing::Test {
    // The fixed seed repeats the same boxes and choices on every run with the same library.
    std::mt19937 rng{7};
    AabbTree tree;
    std::vector<Bounds> boxes;  // by user id
    std::vector<int> leaves;    // by user id, -1 when removed

    Bounds RandomBox() {
        std::uniform_real_distribution<float> pos(-50, 50);
        std::uniform_real_distribution<float> size(0.05f, 3);
        const Vector3 c(pos(rng), pos(rng), pos(rng));
        // These are half sizes, so a box is 0.1 to 6 wide on each axis.
        const Vector3 e(size(rng), size(rng), size(rng));
        return {c - e, c + e};
    }
    std::vector<int> QueryTree(const Bounds& q) const {
        std::vector<int> found;
        tree.Query(q, [&](int user) { found.push_back(user); });
        // The tree reports in its own order, while the full scan yields ascending ids; sorting
        // makes the lists comparable.
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<int> QueryAll(const Bounds& q) const {
        std::vector<int> found;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            if (leaves[static_cast<std::size_t>(i)] >= 0 &&
                boxes[static_cast<std::size_t>(i)].Intersects(q))
                found.push_back(i);
        }
        return found;
    }
};

}  // namespace

TEST_F(AabbTreeFixture, QueriesAgreeWithAFullScanThroughInsertsMovesAndRemoves) {
    for (int i = 0; i < 600; ++i) {
        boxes.push_back(RandomBox());
        leaves.push_back(tree.Insert(boxes.back(), i));
    }
    std::uniform_int_distribution<int> pick(0, 599);
    for (int round = 0; round < 2000; ++round) {
        const int i = pick(rng);
        // A reference, so inserting or removing below updates the fixture's record of this leaf
        // too.
        auto& leaf = leaves[static_cast<std::size_t>(i)];
        if (leaf < 0) {
            boxes[static_cast<std::size_t>(i)] = RandomBox();
            leaf = tree.Insert(boxes[static_cast<std::size_t>(i)], i);
        } else if (round % 3 == 0) {
            // The old box stays in boxes, but -1 hides it from the scan until the id is picked
            // again and inserted anew.
            tree.Remove(leaf);
            leaf = -1;
        } else {
            boxes[static_cast<std::size_t>(i)] = RandomBox();
            tree.Move(leaf, boxes[static_cast<std::size_t>(i)]);
        }
        if (round % 50 == 0) {
            // Enlarged because a plain random box would often touch nothing and prove little.
            const Bounds q = RandomBox().Expanded(5);
            ASSERT_EQ(QueryTree(q), QueryAll(q)) << "round " << round;
        }
        if (round % 500 == 0)
            tree.Rebuild();  // leaves keep their ids
    }
    EXPECT_EQ(tree.leafCount(), static_cast<int>(std::count_if(leaves.begin(), leaves.end(),
                                                               [](int l) { return l >= 0; })));
}

TEST_F(AabbTreeFixture, RaysVisitEveryBoxTheyCrossNearestFirstAndStopAtTheLimit) {
    for (int i = 0; i < 500; ++i) {
        boxes.push_back(RandomBox());
        leaves.push_back(tree.Insert(boxes.back(), i));
    }
    tree.Rebuild();
    std::uniform_real_distribution<float> u(-1, 1);
    for (int r = 0; r < 200; ++r) {
        const Vector3 o(u(rng) * 60, u(rng) * 60, u(rng) * 60);
        // Every tenth ray has no z component, to exercise the parallel case.
        Vector3 d(u(rng), u(rng), r % 10 == 0 ? 0.0f : u(rng));
        // With unit length, t is a true distance and can be compared with the limit.
        d = glm::normalize(d);
        const float limit = 40;
        std::vector<int> visited;
        tree.Raycast(o, d, limit, 0, [&](int user, float maxD) {
            visited.push_back(user);
            // Returning the limit unchanged keeps the ray at full length, so every crossed box
            // must be visited.
            return maxD;
        });
        std::vector<int> expected;
        float nearest = std::numeric_limits<float>::infinity();
        int nearestUser = -1;
        for (int i = 0; i < 500; ++i) {
            float t;
            if (RayHitsBox(o, d, boxes[static_cast<std::size_t>(i)], limit, t)) {
                expected.push_back(i);
                // Strictly less, so among equal distances the lowest id is kept.
                if (t < nearest) {
                    nearest = t;
                    nearestUser = i;
                }
            }
        }
        std::sort(visited.begin(), visited.end());
        ASSERT_EQ(visited, expected);
        // Clipping at each box's entry leaves the nearest box as the last one visited.
        int last = -1;
        tree.Raycast(o, d, limit, 0, [&](int user, float maxD) {
            float t;
            if (!RayHitsBox(o, d, boxes[static_cast<std::size_t>(user)], maxD, t))
                return maxD;
            last = user;
            // The returned distance becomes the new limit. Visiting boxes entered at 12, 7 and 20
            // cuts it to 12, then 7, and the third box fails the test above, leaving the one at 7
            // as last.
            return t;
        });
        EXPECT_EQ(last, nearestUser);
    }
}

TEST_F(AabbTreeFixture, StaysBalancedForBoxesInsertedInOrder) {
    for (int i = 0; i < 4096; ++i) {
        const Vector3 c(static_cast<float>(i), 0, 0);
        leaves.push_back(tree.Insert({c - Vector3(0.4f), c + Vector3(0.4f)}, i));
    }
    EXPECT_LE(tree.height(), 24);  // log2(4096) = 12; a chain would be 4095
    // Removing every even id leaves 2048 leaves, and the height bound must hold before the rebuild
    // as well as after it.
    for (std::size_t i = 0; i < leaves.size(); i += 2)
        tree.Remove(leaves[i]);
    EXPECT_LE(tree.height(), 24);
    tree.Rebuild();
    EXPECT_LE(tree.height(), 24);
    int found = 0;
    tree.Query({Vector3(-1), Vector3(5000)}, [&](int) { ++found; });
    EXPECT_EQ(found, 2048);
}
