#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace engine {

class Engine;
class SceneManager;

// One loaded scene: an ordered list of root objects. Objects created while the scene is being
// built (by a scene builder or a template) wake up together once the build is complete.
class Scene {
public:
    Scene(SceneManager& manager, int buildIndex, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    SceneManager& manager() const { return *manager_; }
    Engine& engine() const;

    // A new object at the root of this scene, or under `parent`.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds a fresh hierarchy from `tmpl` (under `parent`, keeping the template's local pose)
    // and wakes it up.
    GameObject& Instantiate(const Template& tmpl, Transform* parent = nullptr);

    const std::vector<std::unique_ptr<GameObject>>& rootObjects() const { return roots_; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : roots_) {
            if (root->isDestroyed())
                continue;
            if (auto* t = root->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& root : roots_) {
            if (!root->isDestroyed())
                root->GetComponentsInChildren(out, includeInactive);
        }
    }
    GameObject* FindWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;

    // While building, lifecycle calls wait until EndBuild wakes the built objects.
    void BeginBuild() { ++building_; }
    void EndBuild();
    bool isBuilding() const { return building_ > 0; }

private:
    friend class ComponentLifecycle;
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;

    std::unique_ptr<GameObject> DetachRoot(GameObject& go);
    // Points `go` and everything under it at `scene`.
    static void MoveTree(GameObject& go, Scene& scene);
    void AdoptRoot(std::unique_ptr<GameObject> go, int index = -1);
    void DestroyAllImmediate();

    SceneManager* manager_;
    int buildIndex_;
    std::string name_;
    bool loaded_ = false;
    int building_ = 0;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
