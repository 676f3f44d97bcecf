/*
 * Derives world-space values from local ones by walking up the parent chain, and moves objects
 * between parents. Nothing is cached: world getters climb to the root on each call, so they cost
 * more with depth, and a change to a parent shows in its descendants at the next read. World
 * setters go the other way, converting the value into the parent's space and storing only local
 * values. Reparenting joins the two: it reads the world pose, hands over ownership, rewrites the
 * local values and then reports a change of activity to the component lifecycle.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
// A point is scaled first, then rotated, then moved. Scaling the rotation's columns equals
// multiplying by a scale matrix on the right. With p = (5, 0, 0), no rotation and s = (2, 2, 2),
// the point (1, 0, 0) lands on (7, 0, 0).
Matrix4 Trs(Vector3 p, Quaternion q, Vector3 s) {
    Matrix4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1);
    return m;
}
}  // namespace

void Transform::SetLocalRotation(Quaternion q) {
    // Kept at unit length because Trs turns it straight into a matrix, where another length would
    // distort the axes.
    localRotation_ = glm::normalize(q);
}

Vector3 Transform::localEulerAngles() const {
    return math::EulerAngles(localRotation_);
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    localRotation_ = math::Euler(degrees);
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 local = Trs(localPosition_, localRotation_, localScale_);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

Vector3 Transform::eulerAngles() const {
    return math::EulerAngles(rotation());
}

// Multiplies per axis and ignores the rotations in between, so it only approximates the size of a
// rotated object under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vector3 p) {
    const Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* par = parent();
    // The world rotation is parent * local, so the local one is the parent's inverse times q.
    localRotation_ = glm::normalize(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetEulerAngles(Vector3 degrees) {
    SetRotation(math::Euler(degrees));
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1));
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}

// Directions ignore scale; vectors do not.
Vector3 Transform::TransformDirection(Vector3 d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return glm::inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(Vector3 v) const {
    return Vector3(localToWorldMatrix() * Vector4(v, 0));
}
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return Vector3(worldToLocalMatrix() * Vector4(v, 0));
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // A local delta is turned but not scaled: (0, 0, 1) moves one world unit along forward(),
    // whatever the object's own scale.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion q = math::Euler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // object's own.
        SetRotation(q * rotation());
    } else {
        localRotation_ = glm::normalize(localRotation_ * q);
    }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // Within about 1e-6 units of the target there is no usable direction, so the rotation stays as
    // it is.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    GameObject* oldParent = self.parent();
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == oldParent)
        return;
    // Meeting this object on the way up would close a loop that the recursive world getters never
    // leave. Nothing has changed yet, so the throw leaves the hierarchy intact.
    for (GameObject* p = target; p; p = p->parent()) {
        if (p == &self)
            throw std::logic_error("cannot parent an object under its own child");
    }
    // Read while the old parent is still in place; after parent_ changes, the same calls answer
    // for the new one.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = self.activeInHierarchy();

    std::unique_ptr<GameObject> owned;
    if (oldParent) {
        auto& siblings = oldParent->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == &self) {
                // Moved out before the erase, which would otherwise destroy the object.
                owned = std::move(*it);
                siblings.erase(it);
                break;
            }
        }
    } else {
        owned = self.scene().DetachRoot(self);
    }
    self.parent_ = target;
    if (target) {
        // Joins as the last child. The new parent may belong to another scene, hence MoveTree.
        target->children_.push_back(std::move(owned));
        Scene::MoveTree(self, target->scene());
    } else {
        self.scene().AdoptRoot(std::move(owned));
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // The local scale is the world scale over the parent's: 6 under a parent scaled by 2 gives
        // 3. An axis where the parent has 0 gets 0 instead of a division by zero.
        const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3(1);
        localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }

    // Reported last, when hierarchy and pose are final, and only if the move changed the state, as
    // when an active object goes under an inactive parent.
    const bool nowActive = self.activeInHierarchy();
    ComponentLifecycle& lifecycle = self.scene().manager().lifecycle();
    if (wasActive && !nowActive)
        lifecycle.OnDeactivated(self);
    if (!wasActive && nowActive)
        lifecycle.OnActivated(self);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

Transform& Transform::GetChild(int index) const {
    const auto& children = gameObject().children();
    if (index < 0 || index >= static_cast<int>(children.size())) {
        throw std::out_of_range("child index " + std::to_string(index) + " out of range");
    }
    return children[index]->transform();
}

// Searches the parent's children, or the scene's roots for an object without a parent; -1 if that
// list does not hold it.
int Transform::GetSiblingIndex() const {
    const GameObject& self = gameObject();
    const auto& siblings = self.parent() ? self.parent()->children() : self.scene().rootObjects();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &self)
            return static_cast<int>(i);
    }
    return -1;
}

// Each round takes one name and goes down a level: "arm/hand" finds "arm" among the children, then
// "hand" below it. Only the first child of a matching name is followed, without backtracking. An
// empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : at->gameObject().children()) {
            if (child->name() == part) {
                next = &child->transform();
                break;
            }
        }
        if (!next)
            return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so an object counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &other)
            return true;
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return *t;
}

}  // namespace engine
