/*
 * Loads, activates and unloads scenes, and forwards object destruction to the lifecycle. A load
 * request resolves its registry entry at once, so an unknown scene throws at the caller, and then
 * waits in loads_ for ProcessLoads. Build runs the entry's builder with waking held back; Activate
 * then lists the scene, wakes its roots and emits the signals. LoadSceneImmediate takes the same
 * two steps without the queue.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
// A background load spends this many frames loading before it can be activated, so that a
// progress bar has something to show.
constexpr int kLoadFrames = 3;
constexpr float kHeldProgress = 0.9f;
}  // namespace

void SceneRegistry::Add(int buildIndex, std::string name, std::function<void(Scene&)> build) {
    // Both keys must be new, because Find returns the first match and a later duplicate could not
    // be reached by that key.
    if (Find(buildIndex) || Find(name)) {
        throw std::logic_error("scene registered twice: " + std::to_string(buildIndex) + " " +
                               name);
    }
    // Queued loads keep raw pointers into entries_, which growth can invalidate, so register
    // scenes before queuing loads.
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
    // This scene does not pass through Activate; without the flag, Instantiate would not wake
    // objects made in it.
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() {
    // Staged scenes go first: their destructors call back into this manager, which is still whole
    // here.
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
    // A null `op` marks a plain load, which ProcessLoads activates without counting frames.
    loads_.push_back({entry, mode, std::move(op), nullptr, 0});
}

Scene& SceneManager::LoadSceneImmediate(int buildIndex, LoadSceneMode mode) {
    return Activate(Build(Require(buildIndex)), mode);
}

std::unique_ptr<Scene> SceneManager::Build(const SceneRegistry::Entry& entry) {
    auto scene = std::make_unique<Scene>(*this, entry.buildIndex, entry.name);
    scene->BeginBuild();
    try {
        entry.build(*scene);
    } catch (...) {
        // Closes the build before unwinding destroys the scene along with whatever the builder had
        // already made.
        scene->EndBuild();
        throw;
    }
    scene->EndBuild();
    return scene;
}

Scene& SceneManager::Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    // The new scene is already built at this point, so a builder that throws leaves the old scenes
    // loaded.
    if (mode == LoadSceneMode::Single)
        UnloadAllButPersistent();
    Scene& ref = *scene;
    // Set before any Awake runs, so that an Instantiate made from one wakes its objects
    // immediately.
    ref.loaded_ = true;
    scenes_.push_back(std::move(scene));
    // Read after the unload above, which clears active_, so a Single load reports null as the
    // previous scene.
    Scene* previous = active_;
    if (mode == LoadSceneMode::Single || !active_)
        active_ = &ref;
    // A snapshot: an Awake may move its object out of the scene (DontDestroyOnLoad).
    std::vector<Handle<GameObject>> roots;
    for (const auto& root : ref.roots_)
        roots.emplace_back(root.get());
    for (const auto& root : roots) {
        // The handle reads as null if an earlier root's Awake destroyed this one.
        if (root)
            lifecycle_.Wake(*root);
    }
    if (active_ != previous)
        activeSceneChanged.Emit(previous, active_);
    sceneLoaded.Emit(ref, mode);
    return ref;
}

void SceneManager::UnloadAllButPersistent() {
    // Cleared first, so callbacks run during the teardown cannot reach a dying scene through
    // GetActiveScene.
    active_ = nullptr;
    while (!scenes_.empty()) {
        scenes_.back()->DestroyAllImmediate();
        scenes_.pop_back();
    }
}

bool SceneManager::SetActiveScene(Scene& scene) {
    // The persistent scene counts as loaded but is refused as the active one.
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

void SceneManager::DontDestroyOnLoad(GameObject& root) {
    if (root.parent())
        throw std::logic_error("only root objects can survive scene loads");
    if (&root.scene() == persistent_.get())
        return;
    persistent_->AdoptRoot(root.scene().DetachRoot(root));
}

void SceneManager::ProcessLoads() {
    // Loads requested while this runs (by a scene's Awake, say) wait for the next frame.
    std::size_t count = loads_.size();
    // No increment in the header: erasing entry i slides the next one into its place. With two
    // plain loads, i stays 0 while count goes 2, 1, 0.
    for (std::size_t i = 0; i < count;) {
        PendingLoad& load = loads_[i];
        if (!load.op) {
            // Copied out and erased before Activate, because callbacks may queue loads and
            // reallocate loads_, leaving `load` dangling. It also means a builder that throws is
            // not retried on the next frame.
            auto entry = load.entry;
            auto mode = load.mode;
            loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
            --count;
            Activate(Build(*entry), mode);
            continue;
        }
        if (load.framesLoading < kLoadFrames) {
            ++load.framesLoading;
            // With kLoadFrames at 3 the calls report 0.3, 0.6 and 0.9; the third also builds the
            // scene and can activate it in the same pass.
            load.op->progress_ =
                kHeldProgress * static_cast<float>(load.framesLoading) / kLoadFrames;
            if (load.framesLoading == kLoadFrames) {
                load.staged = Build(*load.entry);
                load.op->progress_ = kHeldProgress;  // exactly, for callers comparing with it
            }
        }
        // While activation is disallowed the built scene stays in the queue, unlisted and not
        // woken, and the flag is tested again on each call.
        if (load.staged && load.op->allowSceneActivation) {
            auto staged = std::move(load.staged);
            auto op = load.op;
            auto mode = load.mode;
            loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
            --count;
            // Marked finished before Activate, so Awake callbacks and sceneLoaded listeners
            // already see the operation as done.
            op->progress_ = 1;
            op->done_ = true;
            Activate(std::move(staged), mode);
            continue;
        }
        ++i;
    }
}

void SceneManager::Destroy(GameObject& go) {
    lifecycle_.Destroy(go);
}
void SceneManager::Destroy(Component& component) {
    lifecycle_.Destroy(component);
}
void SceneManager::DestroyImmediate(GameObject& go) {
    lifecycle_.DestroyImmediate(go);
}
void SceneManager::DestroyImmediate(Component& component) {
    lifecycle_.DestroyImmediate(component);
}

}  // namespace engine
