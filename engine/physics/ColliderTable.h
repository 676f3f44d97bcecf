#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/AabbTree.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class Collider;
class Rigidbody;

// The physics world's registered colliders: each one's world shape as of its last reading and
// its place in the broad phase. Static colliders sit in the tree with their exact boxes and are
// re-placed only when they move; colliders on a body get a margin so small moves cost nothing.
// A move is found by comparing the pose composed from the transforms with the one kept.
class ColliderTable {
public:
    struct Entry {
        Collider* collider = nullptr;  // null: a free slot
        Rigidbody* body = nullptr;
        std::uint64_t serial = 0;
        int leaf = -1;  // in the tree; -1 until indexed
        int nextFree = -1;
        bool trigger = false;
        // Shape, trigger flag or body differ from when contacts were last searched.
        bool changed = true;
        std::uintptr_t chain = 0;
        Affine pose;
        ShapeParams params;
        WorldShape shape;
        Bounds bounds;
    };

    // Registers a collider; it is indexed at the next FlushPending.
    int Add(Collider& collider, Rigidbody* body, std::uint64_t serial);
    void Remove(int slot);
    // Indexes colliders added since the last call; cheap when there are none.
    void FlushPending() {
        if (!pending_.empty())
            IndexPending();
    }
    // Re-reads every collider; a re-parented one is attached to its new body.
    void SyncAll();
    // Re-reads one collider now (its body has just been moved).
    void Refresh(int slot);
    // Shifts a collider's shape with its body, before the body's transform is written.
    void Translate(int slot, Vector3 delta);
    void SetBody(int slot, Rigidbody* body);
    // Reattaches every collider to the body its parent chain now gives it.
    void ReattachAll();
    void ClearChanged();

    Entry& at(int slot) { return entries_[static_cast<std::size_t>(slot)]; }
    const Entry& at(int slot) const { return entries_[static_cast<std::size_t>(slot)]; }
    // Slots run from 0 to this; free ones have no collider.
    int slotCount() const { return static_cast<int>(entries_.size()); }
    int count() const { return count_; }
    const AabbTree& tree() const { return tree_; }
    // Regions where solid colliders moved or went away since the last ClearDisturbed: sleeping
    // bodies there wake up.
    const std::vector<Bounds>& disturbed() const { return disturbed_; }
    void ClearDisturbed() { disturbed_.clear(); }

private:
    void IndexPending();
    void Read(int slot);
    void Place(int slot);
    void Disturb(const Bounds& region);

    std::vector<Entry> entries_;
    std::vector<int> pending_;
    std::vector<Bounds> disturbed_;
    AabbTree tree_;
    int free_ = -1;
    int count_ = 0;
};

}  // namespace engine
