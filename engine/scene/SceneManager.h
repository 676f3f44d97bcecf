#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ComponentLifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Signal.h"

namespace engine {

class Engine;

enum class LoadSceneMode { Single, Additive };

// Scene builders by build index and name.
class SceneRegistry {
public:
    struct Entry {
        int buildIndex;
        std::string name;
        std::function<void(Scene&)> build;
    };
    void Add(int buildIndex, std::string name, std::function<void(Scene&)> build);
    const Entry* Find(int buildIndex) const;
    const Entry* Find(std::string_view name) const;
    int count() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<Entry> entries_;
};

// A background scene load. Progress stops at 0.9 while activation is held.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

// Loaded scenes, the active scene and scene loads. What happens to the components in them
// (Awake, Start, the frame lists, destroys) is the lifecycle's.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    Engine& engine() const { return *engine_; }
    SceneRegistry& registry() { return registry_; }

    // Loads happen at the load stage of the next frame, like every other scene change.
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Builds and activates a scene at once; for start-up and tests.
    Scene& LoadSceneImmediate(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene& scene);
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene& GetSceneAt(int index) const { return *scenes_[index]; }
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    // The scene of objects that survive single loads.
    Scene& persistentScene() { return *persistent_; }
    void DontDestroyOnLoad(GameObject& root);

    Signal<Scene&, LoadSceneMode> sceneLoaded;
    Signal<Scene*, Scene*> activeSceneChanged;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& s : scenes_) {
            if (auto* t = s->FindObjectOfType<T>(includeInactive))
                return t;
        }
        return persistent_->FindObjectOfType<T>(includeInactive);
    }

    // Object lifetime, kept by the component lifecycle.
    void Destroy(GameObject& go);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& go);
    void DestroyImmediate(Component& component);

    // The frame loop's first stage: due loads are built and activated.
    void ProcessLoads();
    // The rest of the frame's stages and the lifecycle hooks.
    ComponentLifecycle& lifecycle() { return lifecycle_; }

private:
    struct PendingLoad {
        const SceneRegistry::Entry* entry;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<Scene> staged;
        int framesLoading = 0;
    };

    void Queue(const SceneRegistry::Entry* entry, LoadSceneMode mode,
               std::shared_ptr<AsyncOperation> op);
    const SceneRegistry::Entry& Require(int buildIndex) const;
    const SceneRegistry::Entry& Require(std::string_view name) const;
    std::unique_ptr<Scene> Build(const SceneRegistry::Entry& entry);
    Scene& Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void UnloadAllButPersistent();

    Engine* engine_;
    // Before the scenes: destroying them goes through it.
    ComponentLifecycle lifecycle_;
    SceneRegistry registry_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<PendingLoad> loads_;
};

}  // namespace engine
