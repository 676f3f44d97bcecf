#include "engine/physics/ColliderTable.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Margin of a moving collider's box in the tree, as a share of its largest half extent, and
// how many of its last moves its box reaches ahead: fewer re-placements, a few more candidates.
constexpr float kMarginShare = 0.25f;
constexpr float kMinMargin = 0.01f;
constexpr float kLookAhead = 4;
// Beyond this many disturbed regions (frames without a step, at time scale 0) new ones merge
// into the last: waking a few more bodies beats a list that grows while the game is paused.
constexpr std::size_t kMaxDisturbed = 64;

Bounds Fattened(const Bounds& b, Vector3 moved = Vector3(0, 0, 0)) {
    const Vector3 e = b.extents();
    Bounds fat = b.Expanded(std::max(kMinMargin, kMarginShare * std::max({e.x, e.y, e.z})));
    const Vector3 ahead = moved * kLookAhead;
    fat.min += glm::min(ahead, Vector3(0, 0, 0));
    fat.max += glm::max(ahead, Vector3(0, 0, 0));
    return fat;
}
}  // namespace

int ColliderTable::Add(Collider& collider, Rigidbody* body, std::uint64_t serial) {
    int slot;
    if (free_ >= 0) {
        slot = free_;
        free_ = at(slot).nextFree;
        at(slot) = Entry{};
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = at(slot);
    e.collider = &collider;
    e.serial = serial;
    ++count_;
    SetBody(slot, body);
    pending_.push_back(slot);
    return slot;
}

void ColliderTable::Remove(int slot) {
    Entry& e = at(slot);
    if (e.body)
        std::erase(e.body->slots_, slot);
    e.collider->body_ = nullptr;
    if (e.leaf >= 0) {
        if (!e.trigger)
            Disturb(e.bounds);
        tree_.Remove(e.leaf);
    } else {
        std::erase(pending_, slot);
    }
    e = Entry{};
    e.nextFree = free_;
    free_ = slot;
    --count_;
}

void ColliderTable::Disturb(const Bounds& region) {
    if (disturbed_.size() < kMaxDisturbed) {
        disturbed_.push_back(region);
    } else {
        disturbed_.back().Encapsulate(region);
    }
}

void ColliderTable::IndexPending() {
    for (int slot : pending_) {
        Entry& e = at(slot);
        e.params = e.collider->Describe();
        e.trigger = e.collider->isTrigger;
        e.pose = Affine::Of(e.collider->transform(), e.chain);
        e.shape = WorldShape::Make(e.params, e.pose);
        e.bounds = e.shape.Aabb();
        e.changed = true;
        e.leaf = tree_.Insert(e.body ? Fattened(e.bounds) : e.bounds, slot);
        if (!e.trigger)
            Disturb(e.bounds);
    }
    pending_.clear();
    tree_.RebuildIfGrown();
}

void ColliderTable::SyncAll() {
    FlushPending();
    for (int slot = 0; slot < slotCount(); ++slot) {
        if (at(slot).collider)
            Read(slot);
    }
}

void ColliderTable::Refresh(int slot) {
    if (at(slot).leaf >= 0)
        Read(slot);
}

void ColliderTable::Read(int slot) {
    Entry& e = at(slot);
    const Collider& c = *e.collider;
    std::uintptr_t chain;
    const Affine pose = Affine::Of(c.transform(), chain);
    const ShapeParams params = c.Describe();
    const bool trigger = c.isTrigger;
    if (chain != e.chain) {
        e.chain = chain;
        SetBody(slot, Rigidbody::AttachedTo(c.gameObject()));
    }
    if (pose == e.pose && params == e.params && trigger == e.trigger)
        return;
    const bool moved = !(pose == e.pose);
    e.pose = pose;
    e.params = params;
    e.trigger = trigger;
    e.shape = WorldShape::Make(params, pose);
    e.changed = true;
    // Moved by code while asleep: the body has to find its footing again.
    if (moved && e.body && e.body->sleeping_)
        e.body->WakeUp();
    Place(slot);
}

void ColliderTable::Translate(int slot, Vector3 delta) {
    Entry& e = at(slot);
    e.pose.translation += delta;
    e.shape.center += delta;
    e.changed = true;
    Place(slot);
}

// Puts the entry's new shape into the tree.
void ColliderTable::Place(int slot) {
    Entry& e = at(slot);
    const Bounds old = e.bounds;
    e.bounds = e.shape.Aabb();
    if (e.leaf < 0)
        return;
    const bool solidStatic = !e.trigger && (!e.body || e.body->isKinematic);
    if (solidStatic)
        Disturb(Bounds::Union(old, e.bounds));
    if (e.body) {
        if (!tree_.LeafBounds(e.leaf).Contains(e.bounds))
            tree_.Move(e.leaf, Fattened(e.bounds, e.bounds.center() - old.center()));
    } else {
        tree_.Move(e.leaf, e.bounds);
    }
}

void ColliderTable::SetBody(int slot, Rigidbody* body) {
    Entry& e = at(slot);
    if (e.body == body)
        return;
    if (e.body)
        std::erase(e.body->slots_, slot);
    e.body = body;
    e.collider->body_ = body;
    if (body)
        body->slots_.push_back(slot);
    e.changed = true;
    // Static boxes are exact and moving ones fat: re-place under the new kind.
    if (e.leaf >= 0)
        tree_.Move(e.leaf, body ? Fattened(e.bounds) : e.bounds);
}

void ColliderTable::ReattachAll() {
    for (int slot = 0; slot < slotCount(); ++slot) {
        if (Collider* c = at(slot).collider)
            SetBody(slot, Rigidbody::AttachedTo(c->gameObject()));
    }
}

void ColliderTable::ClearChanged() {
    for (Entry& e : entries_)
        e.changed = false;
}

}  // namespace engine
