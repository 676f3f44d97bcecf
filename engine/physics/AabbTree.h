#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/base/Types.h"
#include "engine/physics/Bounds.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

// The broad phase: a balanced binary tree of boxes whose leaves carry an integer each. Leaves
// are inserted where they grow the tree's surface least and the tree is rebalanced by rotations
// on the way back up, so queries visit about log(n) nodes.
class AabbTree {
public:
    int Insert(const Bounds& box, int user);
    void Remove(int leaf);
    void Move(int leaf, const Bounds& box);
    Bounds LeafBounds(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].box(); }
    int height() const { return root_ < 0 ? 0 : node(root_).height; }
    // Rebuilds the inner nodes top-down by surface area over the current leaves, which keep
    // their ids. Incremental inserts give trees that cost a third more to walk; after a bulk
    // load (a scene waking) this wins that back.
    void Rebuild();
    // Rebuilds once the leaves inserted since the last build are a quarter of the tree.
    void RebuildIfGrown() {
        if (insertedSinceBuild_ >= 64 && insertedSinceBuild_ * 4 >= leaves_)
            Rebuild();
    }
    int leafCount() const { return leaves_; }

    // Calls visit(user) for every leaf whose box intersects `box`.
    template <class Visit>
    void Query(const Bounds& box, Visit&& visit) const;

    // Walks the leaves whose boxes, grown by `grow`, the ray meets within maxDistance, nearest
    // box first. visit(user, maxDistance) returns the new maxDistance, so a hit prunes what
    // lies behind it. `direction` must be unit length.
    template <class Visit>
    void Raycast(Vector3 origin, Vector3 direction, float maxDistance, float grow,
                 Visit&& visit) const;

private:
    // Deep enough for any tree the balancing can build from a int-sized leaf count.
    static constexpr int kStackSize = 128;

    // One cache line: the box as two padded float quads (the fourth lanes hold -inf and +inf
    // so four-wide tests ignore them), then the links.
    struct alignas(16) Node {
        float lo[4];
        float hi[4];
        int parent = -1;
        int left = -1;  // -1 for a leaf
        int right = -1;
        int height = 0;  // 0 for a leaf; -1 while free
        int user = -1;   // leaves; the next free node while free
        bool isLeaf() const { return left < 0; }
        Bounds box() const { return {{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}}; }
        void SetBox(const Bounds& b);
    };

    struct alignas(16) RaySetup {
        float origin[4];
        float inv[4];  // huge instead of infinite along axes the ray does not move on
        float grow[4];
    };
    struct alignas(16) Box4 {
        float lo[4];
        float hi[4];
    };

    const Node& node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }
    Node& node(int i) { return nodes_[static_cast<std::size_t>(i)]; }
    int Allocate();
    void Free(int i);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int Rebalance(int i);
    int Build(int first, int last, int parent, int depth);
    void Refit(int i);
    // Branch-free box tests: the traversals run them on every node they open.
    static bool Entry(const RaySetup& ray, const Node& n, float maxT, float& t);
    static bool Overlaps(const Box4& q, const Node& n);
    static Box4 ToBox4(const Bounds& b);
    // The walks are bound by fetching nodes: ask for both children as soon as a node opens.
    void Prefetch(int i) const {
#if defined(__GNUC__)
        __builtin_prefetch(&nodes_[static_cast<std::size_t>(i)]);
#else
        (void)i;
#endif
    }
    [[noreturn]] static void StackOverflow() {
        throw std::length_error("broad phase tree too deep");
    }

    std::vector<Node> nodes_;
    int root_ = -1;
    int free_ = -1;
    int leaves_ = 0;
    int insertedSinceBuild_ = 0;
    std::vector<int> build_;        // leaves being built over
    std::vector<float> rightCost_;  // surface areas of suffixes while splitting
};

#if defined(__SSE__)
inline bool AabbTree::Entry(const RaySetup& ray, const Node& n, float maxT, float& t) {
    const __m128 o = _mm_load_ps(ray.origin);
    const __m128 inv = _mm_load_ps(ray.inv);
    const __m128 grow = _mm_load_ps(ray.grow);
    const __m128 t1 = _mm_mul_ps(_mm_sub_ps(_mm_sub_ps(_mm_load_ps(n.lo), grow), o), inv);
    const __m128 t2 = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(_mm_load_ps(n.hi), grow), o), inv);
    __m128 near = _mm_min_ps(t1, t2);
    __m128 far = _mm_max_ps(t1, t2);
    near = _mm_max_ps(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(2, 3, 0, 1)));
    near = _mm_max_ps(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(1, 0, 3, 2)));
    far = _mm_min_ps(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(2, 3, 0, 1)));
    far = _mm_min_ps(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(1, 0, 3, 2)));
    const float tmin = std::max(_mm_cvtss_f32(near), 0.0f);
    const float tmax = std::min(_mm_cvtss_f32(far), maxT);
    t = tmin;
    return tmin <= tmax;
}

inline bool AabbTree::Overlaps(const Box4& q, const Node& n) {
    const __m128 a = _mm_cmple_ps(_mm_load_ps(q.lo), _mm_load_ps(n.hi));
    const __m128 b = _mm_cmple_ps(_mm_load_ps(n.lo), _mm_load_ps(q.hi));
    return _mm_movemask_ps(_mm_and_ps(a, b)) == 0xF;
}
#else
inline bool AabbTree::Entry(const RaySetup& ray, const Node& n, float maxT, float& t) {
    float tmin = 0;
    float tmax = maxT;
    for (int i = 0; i < 3; ++i) {
        const float t1 = (n.lo[i] - ray.grow[i] - ray.origin[i]) * ray.inv[i];
        const float t2 = (n.hi[i] + ray.grow[i] - ray.origin[i]) * ray.inv[i];
        tmin = std::max(tmin, std::min(t1, t2));
        tmax = std::min(tmax, std::max(t1, t2));
    }
    t = tmin;
    return tmin <= tmax;
}

inline bool AabbTree::Overlaps(const Box4& q, const Node& n) {
    return (q.lo[0] <= n.hi[0]) & (n.lo[0] <= q.hi[0]) & (q.lo[1] <= n.hi[1]) &
           (n.lo[1] <= q.hi[1]) & (q.lo[2] <= n.hi[2]) & (n.lo[2] <= q.hi[2]);
}
#endif

inline AabbTree::Box4 AabbTree::ToBox4(const Bounds& b) {
    return {{b.min.x, b.min.y, b.min.z, -std::numeric_limits<float>::infinity()},
            {b.max.x, b.max.y, b.max.z, std::numeric_limits<float>::infinity()}};
}

inline void AabbTree::Node::SetBox(const Bounds& b) {
    const Box4 q = ToBox4(b);
    std::copy(q.lo, q.lo + 4, lo);
    std::copy(q.hi, q.hi + 4, hi);
}

template <class Visit>
void AabbTree::Query(const Bounds& box, Visit&& visit) const {
    if (root_ < 0)
        return;
    const Box4 q = ToBox4(box);
    int stack[kStackSize];
    int top = 0;
    stack[top++] = root_;
    while (top > 0) {
        const Node& n = node(stack[--top]);
        if (!Overlaps(q, n))
            continue;
        if (n.isLeaf()) {
            visit(n.user);
        } else {
            if (top + 2 > kStackSize)
                StackOverflow();
            Prefetch(n.left);
            Prefetch(n.right);
            stack[top++] = n.left;
            stack[top++] = n.right;
        }
    }
}

template <class Visit>
void AabbTree::Raycast(Vector3 origin, Vector3 direction, float maxDistance, float grow,
                       Visit&& visit) const {
    if (root_ < 0)
        return;
    RaySetup ray{{origin.x, origin.y, origin.z, 0}, {0, 0, 0, 1}, {grow, grow, grow, 0}};
    for (int i = 0; i < 3; ++i) {
        const float d = direction[i];
        ray.inv[i] = std::abs(d) > 1e-30f ? 1.0f / d : (std::signbit(d) ? -1e30f : 1e30f);
    }
    struct Item {
        int node;
        float entry;
    };
    Item stack[kStackSize];
    int top = 0;
    float t;
    if (!Entry(ray, node(root_), maxDistance, t))
        return;
    stack[top++] = {root_, t};
    while (top > 0) {
        const Item item = stack[--top];
        if (item.entry > maxDistance)
            continue;  // pruned by a nearer hit found since it was pushed
        const Node& n = node(item.node);
        if (n.isLeaf()) {
            maxDistance = visit(n.user, maxDistance);
            continue;
        }
        float tl, tr;
        const bool hl = Entry(ray, node(n.left), maxDistance, tl);
        const bool hr = Entry(ray, node(n.right), maxDistance, tr);
        if (top + 2 > kStackSize)
            StackOverflow();
        // The nearer child goes on top so it is opened first.
        if (hl && hr) {
            if (tl <= tr) {
                stack[top++] = {n.right, tr};
                stack[top++] = {n.left, tl};
            } else {
                stack[top++] = {n.left, tl};
                stack[top++] = {n.right, tr};
            }
        } else if (hl) {
            stack[top++] = {n.left, tl};
        } else if (hr) {
            stack[top++] = {n.right, tr};
        }
    }
}

}  // namespace engine
