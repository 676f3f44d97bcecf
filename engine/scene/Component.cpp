/*
 * Gives behaviours short paths to their object, scene and engine, and hands state changes on to
 * the services that act on them. Enabling goes to the scene manager's lifecycle, sequences go to
 * the scheduler with this component as owner. The accessors dereference gameObject_ unchecked, and
 * it starts out null.
 */
#include "engine/scene/Component.h"

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Scheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

Scene& Component::scene() const {
    return gameObject_->scene();
}

Engine& Component::engine() const {
    return gameObject_->scene().engine();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value)
        return;
    // Stored before the call, because the lifecycle reads enabled_ to choose between OnEnable and
    // OnDisable.
    enabled_ = value;
    gameObject_->scene().manager().lifecycle().OnComponentEnabledChanged(*this);
}

TaskHandle Component::StartCoroutine(Task task, const char* debugName) {
    // Only the object's activity counts here: a disabled component on an active object can still
    // start one.
    if (!gameObject_->activeInHierarchy()) {
        engine().log.Warning(std::string("cannot start ") + (debugName ? debugName : "a sequence") +
                             ": " + name() + " is inactive");
        return {};
    }
    return engine().scheduler.Start(std::move(task), this, debugName);
}

void Component::StopCoroutine(TaskHandle handle) {
    engine().scheduler.Stop(handle);
}

void Component::StopAllCoroutines() {
    engine().scheduler.StopAll(this);
}

}  // namespace engine
