/*
 * Builds and tears down a scene node. New components and flips of hierarchy activity are passed to
 * the ComponentLifecycle found through the node's scene. Each notification follows the change to
 * the node's own fields, because callbacks run from it may read them.
 */
#include "engine/scene/GameObject.h"

#include <stdexcept>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform->gameObject_ = this;
    // The transform has no callbacks and nothing to wake; it is simply the first component.
    transform->awoken_ = true;
    transform->started_ = true;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition, the transform last.
    children_.clear();
    // std::vector leaves its destruction order open; popping fixes it and keeps the transform, at
    // index 0, for last.
    while (!components_.empty())
        components_.pop_back();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("layer must be 0..31");
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* go = this; go; go = go->parent_) {
        if (!go->activeSelf_)
            return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value)
        return;
    // Sampled before and after the write: under an inactive parent both are false, so the flag
    // changes but the lifecycle is not told.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    const bool nowActive = activeInHierarchy();
    ComponentLifecycle& lifecycle = scene_->manager().lifecycle();
    if (wasActive && !nowActive) {
        lifecycle.OnDeactivated(*this);
    } else if (!wasActive && nowActive) {
        lifecycle.OnActivated(*this);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, unsigned callbacks) {
    Component& c = *component;
    c.gameObject_ = this;
    c.callbacks_ = callbacks;
    // Owned before Register, so an Awake run from there already finds it.
    components_.push_back(std::move(component));
    scene_->manager().lifecycle().Register(c);
}

}  // namespace engine
