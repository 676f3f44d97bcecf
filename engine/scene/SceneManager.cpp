/*
 * Takes scenes from request to unload and decides when components get their lifecycle callbacks. A
 * request is checked against the registry and queued; ProcessLoads later builds the scene asleep,
 * and Activate marks it loaded and wakes its objects. Register and Wake run Awake and OnEnable and
 * queue Start, which RunStarts must deliver before the update passes, since these skip components
 * not yet started. Destroy only queues, and ProcessDestroys does the work. Removal leaves null
 * holes in the frame lists, which are closed up when no pass is running.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
// These numbers index lists_, holes_ and listSlot_, and are also the bit positions in a
// component's callback mask.
constexpr int kUpdateList = 0;
constexpr int kLateUpdateList = 1;
constexpr int kFixedUpdateList = 2;
// A background load spends this many frames loading before it can be activated, so that a
// progress bar has something to show.
constexpr int kLoadFrames = 3;
constexpr float kHeldProgress = 0.9f;
}  // namespace

void SceneRegistry::Add(int buildIndex, std::string name, std::function<void(Scene&)> build) {
    // Both the index and the name must be unique, since either one can be used to request a scene.
    if (Find(buildIndex) || Find(name)) {
        throw std::logic_error("scene registered twice: " + std::to_string(buildIndex) + " " +
                               name);
    }
    entries_.push_back({buildIndex, std::move(name), std::move(build)});
}

const SceneRegistry::Entry* SceneRegistry::Find(int buildIndex) const {
    for (const auto& e : entries_) {
        if (e.buildIndex == buildIndex)
            return &e;
    }
    return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::Find(std::string_view name) const {
    for (const auto& e : entries_) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

SceneManager::SceneManager(Engine& engine)
    : engine_(&engine), persistent_(std::make_unique<Scene>(*this, -1, "DontDestroyOnLoad")) {
    // Counts as loaded from the start, so objects created in it wake at once. It is kept out of
    // scenes_, so unloading and lookups pass it by.
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() {
    // Pending loads go first, with any scene built but not activated. Everything is destroyed in
    // the body because destruction calls back into this manager, whose members must still exist.
    loads_.clear();
    while (!scenes_.empty()) {
        scenes_.back()->DestroyAllImmediate();
        scenes_.pop_back();
    }
    persistent_->DestroyAllImmediate();
}

const SceneRegistry::Entry& SceneManager::Require(int buildIndex) const {
    const auto* entry = registry_.Find(buildIndex);
    if (!entry)
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    return *entry;
}

const SceneRegistry::Entry& SceneManager::Require(std::string_view name) const {
    const auto* entry = registry_.Find(name);
    if (!entry)
        throw std::out_of_range("no scene named " + std::string(name));
    return *entry;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    // An unknown scene throws here, at the request, not later when the queue is processed.
    Queue(&Require(buildIndex), mode, nullptr);
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    Queue(&Require(name), mode, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    Queue(&Require(buildIndex), mode, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    Queue(&Require(name), mode, op);
    return op;
}

void SceneManager::Queue(const SceneRegistry::Entry* entry, LoadSceneMode mode,
                         std::shared_ptr<AsyncOperation> op) {
    // A null `op` marks a plain load, which ProcessLoads carries out without the loading frames.
    loads_.push_back({entry, mode, std::move(op), nullptr, 0});
}

Scene& SceneManager::LoadSceneImmediate(int buildIndex, LoadSceneMode mode) {
    return Activate(Build(Require(buildIndex)), mode);
}

std::unique_ptr<Scene> SceneManager::Build(const SceneRegistry::Entry& entry) {
    auto scene = std::make_unique<Scene>(*this, entry.buildIndex, entry.name);
    // The scene is also not loaded yet, so its objects stay asleep after EndBuild until Activate
    // wakes them.
    scene->BeginBuild();
    try {
        entry.build(*scene);
    } catch (...) {
        scene->EndBuild();
        throw;
    }
    scene->EndBuild();
    return scene;
}

Scene& SceneManager::Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    // The new scene is already built at this point, so a builder that throws leaves the current
    // scenes in place.
    if (mode == LoadSceneMode::Single)
        UnloadAllButPersistent();
    Scene& ref = *scene;
    // Must come before waking, because Register wakes components added by an Awake only in a
    // loaded scene.
    ref.loaded_ = true;
    scenes_.push_back(std::move(scene));
    // After a Single load this is null, since unloading cleared active_, so listeners get null as
    // the previous scene.
    Scene* previous = active_;
    if (mode == LoadSceneMode::Single || !active_)
        active_ = &ref;
    // A snapshot: an Awake may move its object out of the scene (DontDestroyOnLoad).
    std::vector<Handle<GameObject>> roots;
    for (const auto& root : ref.roots_)
        roots.emplace_back(root.get());
    for (const auto& root : roots) {
        if (root)
            Wake(*root);
    }
    if (active_ != previous)
        activeSceneChanged.Emit(previous, active_);
    sceneLoaded.Emit(ref, mode);
    return ref;
}

void SceneManager::UnloadAllButPersistent() {
    // Cleared first, so handlers that run during the unload do not find a dying scene as the
    // active one.
    active_ = nullptr;
    while (!scenes_.empty()) {
        scenes_.back()->DestroyAllImmediate();
        scenes_.pop_back();
    }
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.isLoaded() || &scene == persistent_.get())
        return false;
    if (active_ == &scene)
        return true;
    Scene* previous = active_;
    active_ = &scene;
    activeSceneChanged.Emit(previous, active_);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name)
            return s.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : scenes_) {
        if (s->buildIndex() == buildIndex)
            return s.get();
    }
    return nullptr;
}

// Each object stores its own scene pointer, so the whole subtree has to be updated.
void SceneManager::MoveToScene(GameObject& go, Scene& scene) {
    go.scene_ = &scene;
    for (const auto& child : go.children_)
        MoveToScene(*child, scene);
}

void SceneManager::DontDestroyOnLoad(GameObject& root) {
    if (root.parent())
        throw std::logic_error("only root objects can survive scene loads");
    if (&root.scene() == persistent_.get())
        return;
    // Only ownership and scene pointers change; no OnDisable or OnEnable runs for the move.
    persistent_->AdoptRoot(root.scene().DetachRoot(root));
}

void SceneManager::ProcessLoads() {
    // Loads requested while this runs (by a scene's Awake, say) wait for the next frame.
    std::size_t count = loads_.size();
    for (std::size_t i = 0; i < count;) {
        PendingLoad& load = loads_[i];
        if (!load.op) {
            // Copied out and erased before building, because a load requested by the new scene can
            // grow loads_ and leave `load` dangling. The next entry slides into position i, so i
            // stays and count drops.
            auto entry = load.entry;
            auto mode = load.mode;
            loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
            --count;
            Activate(Build(*entry), mode);
            continue;
        }
        // Progress goes 0.3, 0.6, 0.9 over three calls, and the whole build happens in the third.
        if (load.framesLoading < kLoadFrames) {
            ++load.framesLoading;
            load.op->progress_ =
                kHeldProgress * static_cast<float>(load.framesLoading) / kLoadFrames;
            if (load.framesLoading == kLoadFrames) {
                load.staged = Build(*load.entry);
                load.op->progress_ = kHeldProgress;  // exactly, for callers comparing with it
            }
        }
        // Reached in the same call as the build if activation is allowed; otherwise the built
        // scene waits and the flag is tested again on each call.
        if (load.staged && load.op->allowSceneActivation) {
            auto staged = std::move(load.staged);
            auto op = load.op;
            auto mode = load.mode;
            loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
            --count;
            // The operation is finished before Activate, so an Awake in the new scene already sees
            // it as done.
            op->progress_ = 1;
            op->done_ = true;
            Activate(std::move(staged), mode);
            continue;
        }
        ++i;
    }
}

void SceneManager::Register(Component& c) {
    for (int list = 0; list < 3; ++list) {
        if (c.callbacks_ & (1u << list)) {
            // The slot lets Unlist find the entry without a search.
            c.listSlot_[list] = static_cast<int>(lists_[list].size());
            lists_[list].push_back(&c);
        }
    }
    GameObject& go = c.gameObject();
    // Otherwise the component stays asleep until Wake reaches it.
    if (!go.scene().isBuilding() && go.scene().isLoaded() && go.activeInHierarchy()) {
        c.awoken_ = true;
        if (!c.queuedForStart_) {
            // Queued before Awake runs, so components that this Awake adds get their Start after
            // this one.
            c.queuedForStart_ = true;
            startQueue_.emplace_back(&c);
        }
        c.Awake();
        // Awake may have disabled the component or deactivated its object, so both are tested
        // again.
        if (c.enabled_ && !c.destroyed_ && go.activeInHierarchy())
            CallEnable(c);
    }
}

void SceneManager::CallEnable(Component& c) {
    if (c.enableCalled_)
        return;
    // Set before the callback, so a nested call cannot run OnEnable twice. The flag keeps OnEnable
    // and OnDisable strictly alternating.
    c.enableCalled_ = true;
    // Brings back a component that RunStarts dropped from the queue because it was disabled at the
    // time.
    if (!c.started_ && !c.queuedForStart_) {
        c.queuedForStart_ = true;
        startQueue_.emplace_back(&c);
    }
    c.OnEnable();
}

void SceneManager::CallDisable(Component& c) {
    if (!c.enableCalled_)
        return;
    c.enableCalled_ = false;
    c.OnDisable();
}

// Wakes an object before its children. Each component gets Awake and then OnEnable before the next
// component is looked at, and one that is already awake gets only OnEnable.
void SceneManager::Wake(GameObject& go) {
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
            // Its own Awake may have switched the object off; what is left wakes on the next
            // activation.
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

void SceneManager::OnActivated(GameObject& go) {
    if (go.scene().isLoaded() && !go.scene().isBuilding())
        Wake(go);
}

void SceneManager::OnDeactivated(GameObject& go) {
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        // Does nothing for components that were not enabled, whereas the hook below is called for
        // every component in the subtree, even under children that were already inactive.
        CallDisable(c);
        if (onComponentDeactivated)
            onComponentDeactivated(c);
    }
    for (std::size_t i = 0; i < go.children_.size(); ++i)
        OnDeactivated(*go.children_[i]);
}

void SceneManager::OnComponentEnabledChanged(Component& c) {
    // For a component not yet awake the flag alone is enough, as Wake reads it later.
    if (!c.awoken_ || !c.gameObject().activeInHierarchy())
        return;
    if (c.enabled_) {
        CallEnable(c);
    } else {
        CallDisable(c);
    }
}

void SceneManager::RunStarts() {
    // Components woken by a Start are started in the same pass: Start always precedes the
    // first Update.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        // Null when the component was destroyed while it waited.
        Component* c = startQueue_[i].get();
        if (!c)
            continue;
        // Cleared even if Start is skipped, so that CallEnable can queue the component again.
        c->queuedForStart_ = false;
        if (c->started_ || !c->enableCalled_)
            continue;  // re-queued when enabled again
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

void SceneManager::RunList(int list, void (Component::*fn)()) {
    ++iterating_;
    auto& entries = lists_[list];
    // Fixed at the start, so components registered during the pass wait for the next one. Access
    // by index stays valid when the vector grows.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = entries[i];
        // A component woken during this pass is not started yet and is skipped until RunStarts has
        // reached it.
        if (c && c->started_ && c->enableCalled_)
            (c->*fn)();
    }
    // Only the outermost pass may compact, as moving entries under a running loop would make it
    // skip some.
    if (--iterating_ == 0)
        CompactLists();
}

void SceneManager::CompactLists() {
    for (int l = 0; l < 3; ++l) {
        if (holes_[l] == 0)
            continue;
        auto& v = lists_[l];
        // Keeps the order and updates the slots: [A, null, B, C] becomes [A, B, C], with B's slot
        // going from 2 to 1 and C's from 3 to 2.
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

void SceneManager::RunFixedUpdates() {
    RunList(kFixedUpdateList, &Component::FixedUpdate);
}
void SceneManager::RunUpdates() {
    RunList(kUpdateList, &Component::Update);
}
void SceneManager::RunLateUpdates() {
    RunList(kLateUpdateList, &Component::LateUpdate);
}

void SceneManager::Destroy(GameObject& go) {
    if (go.destroyQueued_)
        return;
    // Marks the object at once, which hides a root and everything below it from the scene's
    // searches before it is really gone.
    go.destroyQueued_ = true;
    destroyQueue_.emplace_back(&go);
}

void SceneManager::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        throw std::logic_error("a transform is destroyed with its object");
    }
    // Queuing the same component twice is harmless, because the second handle reads null once the
    // first has been processed.
    destroyQueue_.emplace_back(&component);
}

void SceneManager::ProcessDestroys() {
    // The size is read again each time, so objects that an OnDestroy queues are destroyed in the
    // same pass.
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

void SceneManager::DestroyImmediate(GameObject& go) {
    DestroyNow(go);
}

void SceneManager::Unlist(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.listSlot_[l] >= 0) {
            // Nulled and not erased, because RunList may be walking this list and the other
            // components' slots must stay correct.
            lists_[l][static_cast<std::size_t>(c.listSlot_[l])] = nullptr;
            ++holes_[l];
            c.listSlot_[l] = -1;
        }
    }
}

// The component's last call: OnDestroy, then everything it holds for its lifetime goes (its
// sequences, its subscriptions) and the frame lists forget it.
void SceneManager::Retire(Component& c) {
    // Set before OnDestroy, so destroying the component again from its own handler returns early.
    c.destroyed_ = true;
    // A component that never woke gets no OnDestroy, but the steps below still apply to it.
    if (c.awoken_)
        c.OnDestroy();
    if (onComponentDestroyed)
        onComponentDestroyed(c);
    // Released only after OnDestroy, which can therefore still use these resources.
    c.lifetime_.clear();
    Unlist(c);
}

void SceneManager::DestroyImmediate(Component& c) {
    if (c.destroyed_)
        return;
    if (dynamic_cast<Transform*>(&c)) {
        throw std::logic_error("a transform is destroyed with its object");
    }
    CallDisable(c);
    Retire(c);
    auto& comps = c.gameObject().components_;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == &c) {
            // Frees the component, so `c` must not be used from here on.
            comps.erase(it);
            break;
        }
    }
    if (iterating_ == 0)
        CompactLists();
}

void SceneManager::DestroyNow(GameObject& root) {
    if (root.dying_)
        return;
    // First every OnDisable, then every OnDestroy, then the memory: handlers of one object may
    // still look at its siblings while they are told.
    std::vector<GameObject*> doomed;
    // Lists parents before their children. Marking the whole subtree as dying makes a handler's
    // attempt to destroy one of these objects return early, which keeps the plain pointers in
    // `doomed` valid. The lambda takes itself as a parameter in order to recurse.
    auto collect = [&](auto&& self, GameObject& go) -> void {
        go.dying_ = true;
        go.destroyQueued_ = true;
        doomed.push_back(&go);
        for (auto& child : go.children_)
            self(self, *child);
    };
    collect(collect, root);
    // Below an inactive root no component is enabled any more, so there is nothing to disable.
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
                // Moved out before the erase, so the destructors run at the reset below, when the
                // sibling list is already consistent.
                owned = std::move(*it);
                siblings.erase(it);
                break;
            }
        }
    } else {
        owned = root.scene().DetachRoot(root);
    }
    owned.reset();
    // Inside a pass the holes stay, and RunList closes them when it ends.
    if (iterating_ == 0)
        CompactLists();
}

}  // namespace engine
