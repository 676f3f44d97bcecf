#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Signal.h"

namespace engine {

class Component;
class GameObject;

// The components' side of the scene graph: who has been woken, enabled and started, the per-frame
// lists of Update, LateUpdate and FixedUpdate, and the queue of deferred destroys. Objects tell it
// about themselves (a new component, an activation change); the frame loop runs its stages.
class ComponentLifecycle {
public:
    ComponentLifecycle() = default;
    ComponentLifecycle(const ComponentLifecycle&) = delete;
    ComponentLifecycle& operator=(const ComponentLifecycle&) = delete;

    // Frame stages, called by the frame loop in this order (after the scene loads).
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroys();

    // Object lifetime: Destroy waits for the end of the frame, DestroyImmediate does not.
    void Destroy(GameObject& go);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& go);
    void DestroyImmediate(Component& component);

    // Hooks for the frame loop's other systems (physics drops colliders, tasks stop owners).
    Signal<Component&> componentDeactivated;
    Signal<Component&> componentDestroyed;

private:
    // The objects' own notifications.
    friend class Component;
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;

    // A component was added to an object; woken at once unless its scene is still being built.
    void Register(Component& c);
    // Awake (once) and OnEnable for everything active under `go`.
    void Wake(GameObject& go);
    void OnActivated(GameObject& go);
    void OnDeactivated(GameObject& go);
    void OnComponentEnabledChanged(Component& c);

    void DestroyNow(GameObject& go);
    void CallEnable(Component& c);
    void CallDisable(Component& c);
    void RunList(int list, void (Component::*fn)());
    void CompactLists();
    void Unlist(Component& c);
    void Retire(Component& c);

    std::vector<Handle<Component>> startQueue_;
    std::vector<Component*> lists_[3];
    int holes_[3] = {0, 0, 0};
    int iterating_ = 0;
    std::vector<Handle<Object>> destroyQueue_;
};

}  // namespace engine
