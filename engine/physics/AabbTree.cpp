/*
 * Keeps a binary tree of boxes in one node array, linked by index, with unused nodes chained
 * through free_. Insert and Move hang a leaf beside a cheap sibling under a new parent, Remove
 * lets the sibling take the parent's place, and Refit carries either change up to the root.
 * Rebuild discards the inner nodes and splits the leaves anew through Build. Leaf ids hold until
 * Remove, but a Node reference lasts just until an Allocate that grows the array.
 */
#include "engine/physics/AabbTree.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

int AabbTree::Allocate() {
    if (free_ < 0) {
        nodes_.emplace_back();
        return static_cast<int>(nodes_.size()) - 1;
    }
    const int i = free_;
    // The chain runs through user, so the link is read before the reset wipes it.
    free_ = node(i).user;
    node(i) = Node{};
    return i;
}

void AabbTree::Free(int i) {
    Node& n = node(i);
    // Rebuild relies on this mark: with left at -1 a free node would otherwise pass for a leaf.
    n.height = -1;
    n.left = n.right = n.parent = -1;
    n.user = free_;
    free_ = i;
}

int AabbTree::Insert(const Bounds& box, int user) {
    const int leaf = Allocate();
    node(leaf).SetBox(box);
    node(leaf).user = user;
    InsertLeaf(leaf);
    ++leaves_;
    ++insertedSinceBuild_;
    return leaf;
}

void AabbTree::Remove(int leaf) {
    RemoveLeaf(leaf);
    Free(leaf);
    --leaves_;
}

void AabbTree::Move(int leaf, const Bounds& box) {
    // Taking the leaf out frees its parent and putting it back reuses that node, so a move never
    // grows the array. The id and both counters stay as they are.
    RemoveLeaf(leaf);
    node(leaf).SetBox(box);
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
    const Bounds box = node(leaf).box();
    int at = root_;
    while (!node(at).isLeaf()) {
        const Node& n = node(at);
        const Bounds nodeBox = n.box();
        const float area = nodeBox.SurfaceArea();
        const float combined = Bounds::Union(nodeBox, box).SurfaceArea();
        // If this box has area 10 and its union with the leaf 12, pairing here costs 24, while
        // going on costs 4 plus the child's share: 8 for a leaf child whose union has area 8, but
        // 1 for an inner child growing from 7 to 8.
        const float here = 2.0f * combined;
        const float inherited = 2.0f * (combined - area);
        auto descend = [&](int child) {
            const Bounds childBox = node(child).box();
            const Bounds grown = Bounds::Union(childBox, box);
            if (node(child).isLeaf())
                return grown.SurfaceArea() + inherited;
            return grown.SurfaceArea() - childBox.SurfaceArea() + inherited;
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
    p.SetBox(Bounds::Union(box, node(sibling).box()));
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
    // An inner node has exactly two children, so without the leaf its parent is needless and the
    // sibling moves up.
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
    // The start must be an inner node, as both children are read without a check. A rotation may
    // put another node in this place, so the walk goes on from the one returned.
    while (i >= 0) {
        i = Rebalance(i);
        Node& n = node(i);
        n.height = 1 + std::max(node(n.left).height, node(n.right).height);
        n.SetBox(Bounds::Union(node(n.left).box(), node(n.right).box()));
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
    // The taller child is at least two levels high, so both grandchildren exist. With the other
    // child at height 0 and grandchildren at 1 and 0, the one at 1 stays, a drops to height 1 and
    // the subtree goes from 3 to 2.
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
    // a comes first, as the box and height of its new parent build on it.
    na.SetBox(Bounds::Union(node(na.left).box(), node(na.right).box()));
    na.height = 1 + std::max(node(na.left).height, node(na.right).height);
    nu.SetBox(Bounds::Union(na.box(), node(keep).box()));
    nu.height = 1 + std::max(na.height, node(keep).height);
    return up;
}

void AabbTree::Rebuild() {
    insertedSinceBuild_ = 0;
    // One or two leaves allow just one tree shape.
    if (leaves_ < 3)
        return;
    build_.clear();
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
        if (node(i).height < 0)
            continue;
        if (node(i).isLeaf()) {
            build_.push_back(i);
        } else {
            Free(i);
        }
    }
    root_ = Build(0, static_cast<int>(build_.size()), -1, 0);
}

// Splits build_[first, last) along its widest spread of centres where the two halves' surface
// areas, weighted by their counts, are least; past a depth the split is at the median, which
// bounds the height for the traversal stacks.
int AabbTree::Build(int first, int last, int parent, int depth) {
    const int count = last - first;
    // Ranges are never empty: Rebuild passes at least three leaves and each split leaves one or
    // more on both sides.
    if (count == 1) {
        node(build_[static_cast<std::size_t>(first)]).parent = parent;
        return build_[static_cast<std::size_t>(first)];
    }
    auto at = [&](int i) { return build_[static_cast<std::size_t>(i)]; };
    Bounds centres{node(at(first)).box().center(), node(at(first)).box().center()};
    for (int i = first + 1; i < last; ++i) {
        const Vector3 c = node(at(i)).box().center();
        centres.min = glm::min(centres.min, c);
        centres.max = glm::max(centres.max, c);
    }
    const Vector3 spread = centres.size();
    const int axis =
        spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const auto begin = build_.begin() + first;
    const auto end = build_.begin() + last;
    std::sort(begin, end, [&](int a, int b) {
        // lo + hi is twice the centre, which sorts the same; equal centres fall back to the node
        // index.
        const float ca = node(a).lo[axis] + node(a).hi[axis];
        const float cb = node(b).lo[axis] + node(b).hi[axis];
        return ca != cb ? ca < cb : a < b;
    });
    // The median stands if the search is skipped or finds no finite cost. Halving from depth 32 on
    // adds at most 20 levels for a million leaves.
    int split = first + count / 2;
    if (depth < 32 && count > 2) {
        // rightCost_[k] covers the leaves from first + k to the end. With first 4 and last 7, a
        // split at 5 pays the left area times 1 plus rightCost_[1], the area around the last two
        // leaves times 2. The recursion may overwrite it, as it is read before then.
        rightCost_.resize(static_cast<std::size_t>(count));
        Bounds right = node(at(last - 1)).box();
        for (int i = last - 1; i > first; --i) {
            right.Encapsulate(node(at(i)).box());
            rightCost_[static_cast<std::size_t>(i - first)] =
                right.SurfaceArea() * static_cast<float>(last - i);
        }
        Bounds left = node(at(first)).box();
        float best = std::numeric_limits<float>::infinity();
        for (int i = first + 1; i < last; ++i) {
            const float cost = left.SurfaceArea() * static_cast<float>(i - first) +
                               rightCost_[static_cast<std::size_t>(i - first)];
            if (cost < best) {
                best = cost;
                split = i;
            }
            // Grown after the cost is taken, so at split i the left box covers just the leaves
            // before i.
            left.Encapsulate(node(at(i)).box());
        }
    }
    const int inner = Allocate();
    node(inner).parent = parent;
    const int l = Build(first, split, inner, depth + 1);
    const int r = Build(split, last, inner, depth + 1);
    // Looked up after both recursive calls, since they allocate.
    Node& n = node(inner);
    n.left = l;
    n.right = r;
    n.height = 1 + std::max(node(l).height, node(r).height);
    n.SetBox(Bounds::Union(node(l).box(), node(r).box()));
    return inner;
}

}  // namespace engine
