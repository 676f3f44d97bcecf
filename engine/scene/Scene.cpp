/*
 * Creates, finds, rehomes and destroys the objects of one scene. New nodes are owned by their
 * parent's children_ or by roots_, and each carries a pointer back to its scene. Instantiate holds
 * waking back while a template builds its tree, then wakes the finished tree through the manager's
 * lifecycle. DetachRoot and AdoptRoot hand a root's ownership from one scene to another.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneManager.h"

namespace engine {

Scene::Scene(SceneManager& manager, int buildIndex, std::string name)
    : manager_(&manager), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
    DestroyAllImmediate();
}

Engine& Scene::engine() const {
    return manager_->engine();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    // The parent's scene overrides this one, so a child never belongs to a different scene than
    // its parent.
    Scene& target = parent ? parent->scene() : *this;
    auto owned = std::make_unique<GameObject>(target, std::move(name));
    GameObject& go = *owned;
    if (parent) {
        go.parent_ = &parent->gameObject();
        parent->gameObject().children_.push_back(std::move(owned));
    } else {
        target.roots_.push_back(std::move(owned));
    }
    return go;
}

GameObject& Scene::Instantiate(const Template& tmpl, Transform* parent) {
    Scene& target = parent ? parent->scene() : *this;
    GameObject& root = target.CreateGameObject(tmpl.name, parent);
    target.BeginBuild();
    try {
        tmpl.build(root);
    } catch (...) {
        target.EndBuild();
        throw;
    }
    // building_ is a count: inside a scene build it goes 1, 2, 1, so the test below still sees a
    // build in progress and skips the wake.
    target.EndBuild();
    // Inside a scene build everything wakes together when the scene is activated.
    if (!target.isBuilding() && target.loaded_)
        manager_->lifecycle().Wake(root);
    return root;
}

void Scene::EndBuild() {
    --building_;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    // Every object has one transform, so collecting transforms visits each object once; the
    // default arguments leave inactive ones out.
    std::vector<Transform*> all;
    FindObjectsOfType(all);
    for (Transform* t : all) {
        if (t->gameObject().CompareTag(tag))
            return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::Find(std::string_view name) const {
    std::vector<Transform*> all;
    FindObjectsOfType(all);
    for (Transform* t : all) {
        if (t->gameObject().name() == name)
            return &t->gameObject();
    }
    return nullptr;
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject& go) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == &go) {
            // Ownership is taken first, since erasing a slot that still held the object would
            // destroy it.
            auto owned = std::move(*it);
            roots_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> go, int index) {
    GameObject& ref = *go;
    // The default of -1 appends, as does an index past the end.
    if (index < 0 || index > static_cast<int>(roots_.size())) {
        roots_.push_back(std::move(go));
    } else {
        roots_.insert(roots_.begin() + index, std::move(go));
    }
    MoveTree(ref, *this);
}

void Scene::MoveTree(GameObject& go, Scene& scene) {
    go.scene_ = &scene;
    for (const auto& child : go.children_)
        MoveTree(*child, scene);
}

void Scene::DestroyAllImmediate() {
    // Ends only when roots_ is empty, so DestroyImmediate has to remove the root; back() is read
    // afresh each pass because callbacks may change the list.
    while (!roots_.empty())
        manager_->DestroyImmediate(*roots_.back());
}

}  // namespace engine
