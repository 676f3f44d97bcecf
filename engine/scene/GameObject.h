/*
 * Holds a node's state and its part of the ownership tree, and supplies the typed component
 * lookups. AddComponent constructs the component, works out at compile time which frame callbacks
 * its class overrides, and passes both to AttachComponent, which takes ownership and registers it.
 * Lookups scan components_ with dynamic_cast, so asking for a base class also finds derived
 * components. The tree versions build on that scan, going depth first through children_ or upwards
 * through parent_.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// A node of a scene: a name, a tag, a layer, an active flag, a transform and components.
// It owns its children (the transform hierarchy); the scene owns the roots.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Deactivating calls OnDisable down the hierarchy and stops every timed sequence of its
    // components; activating wakes components that never were.
    void SetActive(bool value);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    // The first match in order of addition wins; the transform is added by the constructor and so
    // precedes everything else.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    // Appends without clearing `out`, which GetComponentsInChildren relies on to gather a whole
    // tree into one vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parent() const { return parent_; }
    bool isDestroyed() const { return destroyQueued_; }

private:
    friend class ComponentLifecycle;
    friend class Scene;
    friend class Transform;

    void AttachComponent(std::unique_ptr<Component> component, unsigned callbacks);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    bool dying_ = false;
    // Rewritten by Scene::MoveTree when the object changes scene, so a reference kept from scene()
    // can go stale.
    Scene* scene_;
    // Non-owning; null for a root, which is where the upward walks stop.
    GameObject* parent_ = nullptr;
    // Points at the first element of components_, which owns it.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

namespace detail {
// A class overrides a lifecycle callback when the member found through it is not Component's.
template <class T>
constexpr unsigned CallbacksOf() {
    // One bit per callback: a class overriding Update and FixedUpdate but not LateUpdate yields 1
    // | 4 = 5.
    unsigned mask = 0;
    // A member pointer has the type of the class that declares the member, so an override
    // inherited from an intermediate base counts too. The name must be accessible here and not
    // overloaded, or the decltype does not compile.
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        mask |= 1;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= 2;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= 4;
    return mask;
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Moving the unique_ptr leaves the component at the same address, so the reference stays good
    // once ownership has passed on.
    T& ref = *component;
    AttachComponent(std::move(component), detail::CallbacksOf<T>());
    return ref;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Each level repeats the test, so an inactive child ends the search of its own subtree while
    // its siblings are still visited.
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (auto* t = GetComponent<T>())
        return t;
    for (const auto& child : children_) {
        if (auto* t = child->GetComponentInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return;
    GetComponents(out);
    for (const auto& child : children_)
        child->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at this object, so its own component wins over an ancestor's; active flags are not
    // consulted.
    for (const GameObject* go = this; go; go = go->parent_) {
        if (auto* t = go->GetComponent<T>())
            return t;
    }
    return nullptr;
}

// Defined here because the body needs the complete GameObject type.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
