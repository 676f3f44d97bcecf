#pragma once

#include <stdexcept>
#include <vector>

#include "engine/base/Types.h"
#include "engine/physics/Bounds.h"

namespace engine {

// The broad phase: a balanced binary tree of boxes whose leaves carry an integer each. Leaves
// are inserted where they grow the tree's surface least and the tree is rebalanced by rotations
// on the way back up, so queries visit about log(n) nodes.
class AabbTree {
public:
    int Insert(const Bounds& box, int user);
    void Remove(int leaf);
    void Move(int leaf, const Bounds& box);
    const Bounds& LeafBounds(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].box; }
    int height() const { return root_ < 0 ? 0 : node(root_).height; }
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

    struct Node {
        Bounds box;
        int parent = -1;
        int left = -1;  // -1 for a leaf
        int right = -1;
        int height = 0;  // 0 for a leaf; -1 while free
        int user = -1;   // leaves; the next free node while free
        bool isLeaf() const { return left < 0; }
    };

    struct RaySetup {
        Vector3 origin;
        Vector3 inv;
        bool parallel[3];
        float grow;
    };

    const Node& node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }
    Node& node(int i) { return nodes_[static_cast<std::size_t>(i)]; }
    int Allocate();
    void Free(int i);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int Rebalance(int i);
    void Refit(int i);
    static bool Entry(const RaySetup& ray, const Bounds& box, float maxT, float& t);
    [[noreturn]] static void StackOverflow() {
        throw std::length_error("broad phase tree too deep");
    }

    std::vector<Node> nodes_;
    int root_ = -1;
    int free_ = -1;
    int leaves_ = 0;
};

template <class Visit>
void AabbTree::Query(const Bounds& box, Visit&& visit) const {
    if (root_ < 0)
        return;
    int stack[kStackSize];
    int top = 0;
    stack[top++] = root_;
    while (top > 0) {
        const Node& n = node(stack[--top]);
        if (!n.box.Intersects(box))
            continue;
        if (n.isLeaf()) {
            visit(n.user);
        } else {
            if (top + 2 > kStackSize)
                StackOverflow();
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
    RaySetup ray{origin, Vector3(0, 0, 0), {false, false, false}, grow};
    for (int i = 0; i < 3; ++i) {
        ray.parallel[i] = direction[i] == 0.0f;
        ray.inv[i] = ray.parallel[i] ? 0.0f : 1.0f / direction[i];
    }
    struct Item {
        int node;
        float entry;
    };
    Item stack[kStackSize];
    int top = 0;
    float t;
    if (!Entry(ray, node(root_).box, maxDistance, t))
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
        const bool hl = Entry(ray, node(n.left).box, maxDistance, tl);
        const bool hr = Entry(ray, node(n.right).box, maxDistance, tr);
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
