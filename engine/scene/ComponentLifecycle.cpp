/*
 * Drives components through waking, starting, per-frame calls and destruction. Waking puts a
 * component in the start queue, RunStarts empties that queue, and the frame lists then call only
 * components that are both started and enabled. Callbacks may add, disable or destroy things at
 * any point, so state flags are set before a callback runs, loops go by index, and removed list
 * entries become null holes until no pass is running. Queued destruction waits for
 * ProcessDestroys; the immediate forms act at once.
 */
#include "engine/scene/ComponentLifecycle.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// These indices match the bit positions of Component::Callback: a mask of 5 (kUpdate and
// kFixedUpdate) puts a component in lists 0 and 2.
constexpr int kUpdateList = 0;
constexpr int kLateUpdateList = 1;
constexpr int kFixedUpdateList = 2;
}  // namespace

void ComponentLifecycle::Register(Component& c) {
    for (int list = 0; list < 3; ++list) {
        if (c.callbacks_ & (1u << list)) {
            c.listSlot_[list] = static_cast<int>(lists_[list].size());
            lists_[list].push_back(&c);
        }
    }
    GameObject& go = c.gameObject();
    // While the scene is building or not loaded, or the object is inactive, the component is only
    // listed; Wake finds awoken_ still false and does the rest.
    if (!go.scene().isBuilding() && go.scene().isLoaded() && go.activeInHierarchy()) {
        c.awoken_ = true;
        // Queued before Awake runs, so components that Awake adds come later in the start queue.
        if (!c.queuedForStart_) {
            c.queuedForStart_ = true;
            startQueue_.emplace_back(&c);
        }
        c.Awake();
        // Awake may have disabled or destroyed the component or deactivated its object, so all
        // three are checked again.
        if (c.enabled_ && !c.destroyed_ && go.activeInHierarchy())
            CallEnable(c);
    }
}

void ComponentLifecycle::CallEnable(Component& c) {
    // enableCalled_ keeps OnEnable and OnDisable strictly paired, however many paths ask for
    // either.
    if (c.enableCalled_)
        return;
    c.enableCalled_ = true;
    if (!c.started_ && !c.queuedForStart_) {
        c.queuedForStart_ = true;
        startQueue_.emplace_back(&c);
    }
    c.OnEnable();
}

void ComponentLifecycle::CallDisable(Component& c) {
    if (!c.enableCalled_)
        return;
    c.enableCalled_ = false;
    c.OnDisable();
}

// Wakes an object's components in order, then its children, so a parent is awake before its
// descendants. Components already awake are only enabled again. It stops as soon as a callback
// deactivates the object.
void ComponentLifecycle::Wake(GameObject& go) {
    if (!go.activeInHierarchy())
        return;
    // Indices, not iterators: an Awake may add components or children.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.destroyed_)
            continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            if (!c.queuedForStart_) {
                c.queuedForStart_ = true;
                startQueue_.emplace_back(&c);
            }
            c.Awake();
            if (!go.activeInHierarchy())
                return;
        }
        if (c.enabled_ && !c.destroyed_)
            CallEnable(c);
        if (!go.activeInHierarchy())
            return;
    }
    for (std::size_t i = 0; i < go.children_.size(); ++i)
        Wake(*go.children_[i]);
}

void ComponentLifecycle::OnActivated(GameObject& go) {
    if (go.scene().isLoaded() && !go.scene().isBuilding())
        Wake(go);
}

void ComponentLifecycle::OnDeactivated(GameObject& go) {
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        CallDisable(c);
        // Emitted for disabled components too, unlike OnDisable; switching off a single component
        // does not emit it.
        componentDeactivated.Emit(c);
    }
    for (std::size_t i = 0; i < go.children_.size(); ++i)
        OnDeactivated(*go.children_[i]);
}

void ComponentLifecycle::OnComponentEnabledChanged(Component& c) {
    // For a component not yet awake the stored flag is enough: waking reads it later.
    if (!c.awoken_ || !c.gameObject().activeInHierarchy())
        return;
    if (c.enabled_) {
        CallEnable(c);
    } else {
        CallDisable(c);
    }
}

void ComponentLifecycle::RunStarts() {
    // Components woken by a Start are started in the same pass: Start always precedes the
    // first Update.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c)
            continue;
        c->queuedForStart_ = false;
        // A component disabled before its turn leaves the queue unstarted, and its flag is already
        // cleared so that CallEnable can queue it again.
        if (c->started_ || !c->enableCalled_)
            continue;  // re-queued when enabled again
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

// Calls one callback on the entries present when the pass begins; those added meanwhile wait for
// the next pass. iterating_ counts nested passes, and only the outermost one compacts, since
// moving entries earlier would upset the indices of a running loop.
void ComponentLifecycle::RunList(int list, void (Component::*fn)()) {
    ++iterating_;
    auto& entries = lists_[list];
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = entries[i];
        if (c && c->started_ && c->enableCalled_)
            (c->*fn)();
    }
    if (--iterating_ == 0)
        CompactLists();
}

// Closes the holes while keeping the order of calls. From A, null, C, the entry C moves from slot
// 2 to slot 1 and its listSlot_ follows, which Unlist depends on.
void ComponentLifecycle::CompactLists() {
    for (int l = 0; l < 3; ++l) {
        if (holes_[l] == 0)
            continue;
        auto& v = lists_[l];
        std::size_t out = 0;
        for (std::size_t in = 0; in < v.size(); ++in) {
            if (!v[in])
                continue;
            v[in]->listSlot_[l] = static_cast<int>(out);
            v[out++] = v[in];
        }
        v.resize(out);
        holes_[l] = 0;
    }
}

void ComponentLifecycle::RunFixedUpdates() {
    RunList(kFixedUpdateList, &Component::FixedUpdate);
}
void ComponentLifecycle::RunUpdates() {
    RunList(kUpdateList, &Component::Update);
}
void ComponentLifecycle::RunLateUpdates() {
    RunList(kLateUpdateList, &Component::LateUpdate);
}

// The flag keeps an object from being queued twice; it stays fully alive until ProcessDestroys.
void ComponentLifecycle::Destroy(GameObject& go) {
    if (go.destroyQueued_)
        return;
    go.destroyQueued_ = true;
    destroyQueue_.emplace_back(&go);
}

void ComponentLifecycle::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        throw std::logic_error("a transform is destroyed with its object");
    }
    destroyQueue_.emplace_back(&component);
}

void ComponentLifecycle::ProcessDestroys() {
    // The size is read anew each round, so whatever OnDisable or OnDestroy handlers queue is
    // destroyed in this same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* target = destroyQueue_[i].get();
        if (!target)
            continue;
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            DestroyNow(*go);
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            DestroyImmediate(*c);
        }
    }
    destroyQueue_.clear();
}

void ComponentLifecycle::DestroyImmediate(GameObject& go) {
    DestroyNow(go);
}

void ComponentLifecycle::Unlist(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.listSlot_[l] >= 0) {
            // Nulled rather than erased, so a RunList in progress keeps its place and skips the
            // entry.
            lists_[l][static_cast<std::size_t>(c.listSlot_[l])] = nullptr;
            ++holes_[l];
            c.listSlot_[l] = -1;
        }
    }
}

// The component's last call: OnDestroy, then everything it holds for its lifetime goes (its
// sequences, its subscriptions) and the frame lists forget it.
void ComponentLifecycle::Retire(Component& c) {
    // Set first, so that an OnDestroy which destroys this component again returns early. A
    // component that never woke gets no OnDestroy, but the signal below is still emitted.
    c.destroyed_ = true;
    if (c.awoken_)
        c.OnDestroy();
    componentDestroyed.Emit(c);
    c.lifetime_.clear();
    Unlist(c);
}

void ComponentLifecycle::DestroyImmediate(Component& c) {
    if (c.destroyed_)
        return;
    if (dynamic_cast<Transform*>(&c)) {
        throw std::logic_error("a transform is destroyed with its object");
    }
    CallDisable(c);
    // Retire has to come before the erase below: it takes the component off the frame lists while
    // the reference is still valid.
    Retire(c);
    auto& comps = c.gameObject().components_;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == &c) {
            comps.erase(it);
            break;
        }
    }
    if (iterating_ == 0)
        CompactLists();
}

// Destroys a whole subtree at once. The dying_ mark makes a repeated call from one of its handlers
// return without effect.
void ComponentLifecycle::DestroyNow(GameObject& root) {
    if (root.dying_)
        return;
    // First every OnDisable, then every OnDestroy, then the memory: handlers of one object may
    // still look at its siblings while they are told.
    std::vector<GameObject*> doomed;
    // Lists parents before their children, and marks the whole subtree before the first handler
    // runs.
    auto collect = [&](auto&& self, GameObject& go) -> void {
        go.dying_ = true;
        go.destroyQueued_ = true;
        doomed.push_back(&go);
        for (auto& child : go.children_)
            self(self, *child);
    };
    collect(collect, root);
    // Under an inactive root no component is active, so there is nothing to disable.
    if (root.activeInHierarchy()) {
        for (GameObject* go : doomed) {
            for (std::size_t i = 0; i < go->components_.size(); ++i)
                CallDisable(*go->components_[i]);
        }
    }
    for (GameObject* go : doomed) {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (!c.destroyed_)
                Retire(c);
        }
    }
    std::unique_ptr<GameObject> owned;
    if (GameObject* parent = root.parent_) {
        auto& siblings = parent->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == &root) {
                // Ownership moves out before the entry is erased, so the object's memory goes only
                // at the reset below, when the parent no longer lists it.
                owned = std::move(*it);
                siblings.erase(it);
                break;
            }
        }
    } else {
        owned = root.scene().DetachRoot(root);
    }
    owned.reset();
    if (iterating_ == 0)
        CompactLists();
}

}  // namespace engine
