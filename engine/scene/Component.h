#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/tasks/TaskOwner.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Scene;
class Transform;

// Base of every behaviour attached to a game object. The virtuals are the lifecycle; the engine
// calls only those a class overrides (see GameObject::AddComponent).
class Component : public Object, public TaskOwner {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    // Disabling calls OnDisable but leaves the component's timed sequences running.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Starts a timed sequence owned by this component: it runs at once up to its first wait and
    // stops when the object is deactivated or destroyed (not when the component is disabled).
    // On an inactive object nothing starts and the handle is empty. Dropping the handle is the
    // usual case: it is only needed to stop or await this one sequence later.
    TaskHandle StartCoroutine(Task task, const char* debugName = nullptr);
    void StopCoroutine(TaskHandle handle);
    void StopAllCoroutines();

    // Keeps `connection` exactly as long as this component: its link ends with it.
    void KeepForLifetime(Connection connection) { lifetime_.push_back(std::move(connection)); }

    // Lifecycle callbacks. Override them as public members: the engine looks at which ones a
    // class overrides and calls only those.

    // Once, when the object first becomes active; siblings built by the same template exist
    // and hold their authored values, but may not be awake yet.
    virtual void Awake() {}
    // Each time the component becomes active and enabled (right after Awake the first time).
    virtual void OnEnable() {}
    // Once, before the first Update; every object that existed at Awake time is awake.
    virtual void Start() {}
    // Every fixed step of 0.02 s scaled time, before trigger contacts.
    virtual void FixedUpdate() {}
    virtual void Update() {}
    // After Update, timed sequences and animators of the frame.
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    // The object is being destroyed; after this it is unreachable and handles read null.
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentLifecycle;

    enum Callback : unsigned { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };

    GameObject* gameObject_ = nullptr;
    unsigned callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool queuedForStart_ = false;
    bool destroyed_ = false;
    int listSlot_[3] = {-1, -1, -1};
    std::vector<Connection> lifetime_;
};

}  // namespace engine
