/*
 * Instantiates an effect template in a scene and then poses the new instance, returning a
 * reference to it. The overload that takes a transform reads its world pose and forwards to the
 * full one.
 */
#include "engine/render/SpawnEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace engine {

GameObject& SpawnEffect(Scene& scene, const Template& effect, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    GameObject& go = scene.Instantiate(effect, parent);
    // Posing comes after parenting, so the requested pose replaces whatever the template gave the
    // root.
    go.transform().SetPositionAndRotation(position, rotation);
    return go;
}

GameObject& SpawnEffect(Scene& scene, const Template& effect, Vector3 position) {
    GameObject& go = scene.Instantiate(effect);
    go.transform().SetPosition(position);
    return go;
}

GameObject& SpawnEffect(Scene& scene, const Template& effect, const Transform& at,
                        Transform* parent) {
    return SpawnEffect(scene, effect, at.position(), at.rotation(), parent);
}

}  // namespace engine
