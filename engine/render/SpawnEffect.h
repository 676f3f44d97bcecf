#pragma once

#include "engine/base/Types.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
struct Template;

// One-shot effects: builds an instance of `effect` (its particle systems play on awake, and the
// template's stop action decides whether the instance removes itself when done). Emission waits
// for the frame's simulation pass, so the first particles leave from the pose set here.

// At `position` with `rotation`, at the root of `scene` or under `parent` (world pose kept).
GameObject& SpawnEffect(Scene& scene, const Template& effect, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// At `position`, keeping the rotation the template gives its root.
GameObject& SpawnEffect(Scene& scene, const Template& effect, Vector3 position);
// At the world position and rotation of `at`.
GameObject& SpawnEffect(Scene& scene, const Template& effect, const Transform& at,
                        Transform* parent = nullptr);

}  // namespace engine
