#pragma once

#include <functional>

#include "engine/base/Types.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class GameObject;
struct Template;
class TemplateRegistry;
}  // namespace engine

// One-shot particle bursts for the content's effect templates: every particle at once, none at a
// steady rate, and (unless told otherwise) the object gone with its last particle.
namespace content {

// Fields in the order designated initialisers must name them.
struct BurstSpec {
    int count = 10;
    int maxParticles = 0;  // 0: room for one burst
    float duration = 0.3f;
    float lifetime = 0.3f;
    float speed = 0.5f;
    float size = 0.01f;
    float endSize = 0.0025f;
    engine::Color from{1, 1, 1, 1};
    engine::Color to{1, 1, 1, 0};
    float gravity = 0;  // times the standard gravity
    engine::ParticleShape shape = engine::ParticleShape::Sphere;
    float shapeAngle = 25;  // degrees, cone only
    float shapeRadius = 0.01f;
    bool playOnAwake = true;
    engine::ParticleStopAction stopAction = engine::ParticleStopAction::Destroy;
};

engine::ParticleSystem& AddBurst(engine::GameObject& go, const BurstSpec& spec);

// The template called `name`, registered with `build` by whichever builder asks first.
const engine::Template& SharedTemplate(engine::TemplateRegistry& templates, const char* name,
                                       const std::function<void(engine::GameObject&)>& build);

}  // namespace content
