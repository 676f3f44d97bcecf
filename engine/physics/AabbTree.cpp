#include "engine/physics/AabbTree.h"

#include <algorithm>
#include <utility>

namespace engine {

int AabbTree::Allocate() {
    if (free_ < 0) {
        nodes_.emplace_back();
        return static_cast<int>(nodes_.size()) - 1;
    }
    const int i = free_;
    free_ = node(i).user;
    node(i) = Node{};
    return i;
}

void AabbTree::Free(int i) {
    Node& n = node(i);
    n.height = -1;
    n.left = n.right = n.parent = -1;
    n.user = free_;
    free_ = i;
}

int AabbTree::Insert(const Bounds& box, int user) {
    const int leaf = Allocate();
    node(leaf).box = box;
    node(leaf).user = user;
    InsertLeaf(leaf);
    ++leaves_;
    return leaf;
}

void AabbTree::Remove(int leaf) {
    RemoveLeaf(leaf);
    Free(leaf);
    --leaves_;
}

void AabbTree::Move(int leaf, const Bounds& box) {
    RemoveLeaf(leaf);
    node(leaf).box = box;
    InsertLeaf(leaf);
}

void AabbTree::InsertLeaf(int leaf) {
    if (root_ < 0) {
        root_ = leaf;
        node(leaf).parent = -1;
        return;
    }
    // Walk down towards the sibling that makes the new parent cheapest: at each node, either
    // pair the leaf with it here, or pay for growing it and go on into the cheaper child.
    const Bounds box = node(leaf).box;
    int at = root_;
    while (!node(at).isLeaf()) {
        const Node& n = node(at);
        const float area = n.box.SurfaceArea();
        const float combined = Bounds::Union(n.box, box).SurfaceArea();
        const float here = 2.0f * combined;
        const float inherited = 2.0f * (combined - area);
        auto descend = [&](int child) {
            const Bounds grown = Bounds::Union(node(child).box, box);
            if (node(child).isLeaf())
                return grown.SurfaceArea() + inherited;
            return grown.SurfaceArea() - node(child).box.SurfaceArea() + inherited;
        };
        const float costLeft = descend(n.left);
        const float costRight = descend(n.right);
        if (here < costLeft && here < costRight)
            break;
        at = costLeft < costRight ? n.left : n.right;
    }
    const int sibling = at;
    const int oldParent = node(sibling).parent;
    const int parent = Allocate();
    Node& p = node(parent);
    p.parent = oldParent;
    p.box = Bounds::Union(box, node(sibling).box);
    p.height = node(sibling).height + 1;
    p.left = sibling;
    p.right = leaf;
    node(sibling).parent = parent;
    node(leaf).parent = parent;
    if (oldParent < 0) {
        root_ = parent;
    } else if (node(oldParent).left == sibling) {
        node(oldParent).left = parent;
    } else {
        node(oldParent).right = parent;
    }
    Refit(parent);
}

void AabbTree::RemoveLeaf(int leaf) {
    if (leaf == root_) {
        root_ = -1;
        return;
    }
    const int parent = node(leaf).parent;
    const int grand = node(parent).parent;
    const int sibling = node(parent).left == leaf ? node(parent).right : node(parent).left;
    if (grand < 0) {
        root_ = sibling;
        node(sibling).parent = -1;
        Free(parent);
        return;
    }
    if (node(grand).left == parent) {
        node(grand).left = sibling;
    } else {
        node(grand).right = sibling;
    }
    node(sibling).parent = grand;
    Free(parent);
    Refit(grand);
}

// From `i` up to the root: rebalance each node, then recompute its box and height.
void AabbTree::Refit(int i) {
    while (i >= 0) {
        i = Rebalance(i);
        Node& n = node(i);
        n.height = 1 + std::max(node(n.left).height, node(n.right).height);
        n.box = Bounds::Union(node(n.left).box, node(n.right).box);
        i = n.parent;
    }
}

// If one child of `a` is two levels taller than the other, the taller child is lifted into a's
// place and a keeps the shorter of its grandchildren. Returns the node now in a's place.
int AabbTree::Rebalance(int a) {
    Node& na = node(a);
    if (na.isLeaf())
        return a;
    const int diff = node(na.right).height - node(na.left).height;
    if (diff >= -1 && diff <= 1)
        return a;
    const bool rightTall = diff > 1;
    const int up = rightTall ? na.right : na.left;
    Node& nu = node(up);
    const int g1 = nu.left;
    const int g2 = nu.right;
    const bool firstTaller = node(g1).height > node(g2).height;
    const int keep = firstTaller ? g1 : g2;   // stays under `up`
    const int moved = firstTaller ? g2 : g1;  // goes to `a`

    // `up` takes a's place under a's parent.
    nu.parent = na.parent;
    if (nu.parent < 0) {
        root_ = up;
    } else if (node(nu.parent).left == a) {
        node(nu.parent).left = up;
    } else {
        node(nu.parent).right = up;
    }
    nu.left = a;
    nu.right = keep;
    na.parent = up;
    if (rightTall) {
        na.right = moved;
    } else {
        na.left = moved;
    }
    node(moved).parent = a;
    na.box = Bounds::Union(node(na.left).box, node(na.right).box);
    na.height = 1 + std::max(node(na.left).height, node(na.right).height);
    nu.box = Bounds::Union(na.box, node(keep).box);
    nu.height = 1 + std::max(na.height, node(keep).height);
    return up;
}

bool AabbTree::Entry(const RaySetup& ray, const Bounds& box, float maxT, float& t) {
    float tmin = 0;
    float tmax = maxT;
    for (int i = 0; i < 3; ++i) {
        const float lo = box.min[i] - ray.grow;
        const float hi = box.max[i] + ray.grow;
        if (ray.parallel[i]) {
            if (ray.origin[i] < lo || ray.origin[i] > hi)
                return false;
            continue;
        }
        float t1 = (lo - ray.origin[i]) * ray.inv[i];
        float t2 = (hi - ray.origin[i]) * ray.inv[i];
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

}  // namespace engine
