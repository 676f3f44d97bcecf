/*
 * Fills a new particle system from a spec, and keeps effect templates in a registry by name so
 * that builders can share them.
 */
#include "content/models/Effects.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace content {

engine::ParticleSystem& AddBurst(engine::GameObject& go, const BurstSpec& spec) {
    auto& fx = go.AddComponent<engine::ParticleSystem>();
    fx.playOnAwake = spec.playOnAwake;
    fx.duration = spec.duration;
    fx.looping = false;
    // Zero or less falls back to the burst's size: a spec with count 60 and no maximum gets room
    // for 60.
    fx.maxParticles = spec.maxParticles > 0 ? spec.maxParticles : spec.count;
    fx.emissionRate = 0;
    fx.burstCount = spec.count;
    fx.lifetime = spec.lifetime;
    fx.startSpeed = spec.speed;
    fx.startSize = spec.size;
    fx.endSize = spec.endSize;
    fx.startColor = spec.from;
    fx.endColor = spec.to;
    fx.gravityModifier = spec.gravity;
    fx.shape = spec.shape;
    fx.shapeAngle = spec.shapeAngle;
    fx.shapeRadius = spec.shapeRadius;
    fx.stopAction = spec.stopAction;
    return fx;
}

const engine::Template& SharedTemplate(engine::TemplateRegistry& templates, const char* name,
                                       const std::function<void(engine::GameObject&)>& build) {
    // The name alone decides: once it is registered, a later caller's `build` is ignored, so two
    // different effects need different names.
    if (const engine::Template* found = templates.Find(name))
        return *found;
    return templates.Add(name, build);
}

}  // namespace content
