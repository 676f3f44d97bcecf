/*
 * Runs a particle effect: Play arms a cycle, Simulate ages and moves the particles and then emits,
 * and its result tells the caller when the stop action is due. playing_ and emitting_ drop
 * together on Stop, but emitting_ drops first when a non-looping cycle ends, and stopPending_
 * outlasts both until the last particle is gone. Emit leaves these flags alone, so particles from
 * it alone do not bring on the stop action.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// A cycle shorter than this would loop forever inside one frame.
constexpr float kMinDuration = 0.01f;

template <class Fn>
void ForSystems(ParticleSystem& self, bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(self);
        return;
    }
    std::vector<ParticleSystem*> systems;
    self.gameObject().GetComponentsInChildren(systems, true);
    for (ParticleSystem* s : systems) {
        // The system called on is handled even when inactive, the others only when active and
        // enabled.
        if (s == &self || s->isActiveAndEnabled())
            fn(*s);
    }
}

}  // namespace

void ParticleSystem::Awake() {
    particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
    engine().render.Register(*this);
    if (playOnAwake)
        PlaySelf();
}

void ParticleSystem::OnDisable() {
    engine().render.Unregister(*this);
    particles_.clear();
    playing_ = emitting_ = stopPending_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::PlaySelf() {
    // After Stop this check passes even with particles in flight, so a new cycle starts alongside
    // them.
    if (playing_)
        return;
    playing_ = emitting_ = stopPending_ = true;
    burstDone_ = false;
    cycleTime_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::Stop(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& s) { s.playing_ = s.emitting_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    EmitFromShape(count);
}

void ParticleSystem::EmitFromShape(int count) {
    // Negative when maxParticles was lowered below the live count; nothing is emitted until enough
    // have died.
    const int room = std::max(maxParticles, 0) - particleCount();
    count = std::min(count, room);
    if (count <= 0)
        return;
    Random& random = engine().random;
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rotation = t.rotation();
    const float spread = std::tan(math::Clamp(shapeAngle, 0.0f, 89.0f) * math::kDeg2Rad);
    for (int i = 0; i < count; ++i) {
        Vector3 offset, direction;
        if (shape == ParticleShape::Cone) {
            // One sample sets both start point and tilt, so centre particles fly straight and rim
            // ones lean most: with shapeAngle 45 the spread is 1 and a rim particle leaves 45
            // degrees off the axis.
            const Vector2 c = random.InsideUnitCircle();
            offset = Vector3(c * shapeRadius, 0);
            direction = math::Normalized(Vector3(c * spread, 1));
        } else {
            const Vector3 s = random.InsideUnitSphere();
            offset = s * shapeRadius;
            direction = math::Normalized(s);
            if (direction == Vector3(0, 0, 0))
                direction = random.OnUnitSphere();
        }
        particles_.push_back(
            {origin + rotation * offset, rotation * direction * startSpeed, 0, lifetime});
    }
}

bool ParticleSystem::Simulate(float dt) {
    const Vector3 gravity(0, -kGravity * gravityModifier, 0);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // `i` stays put so that the particle moved here is aged next.
            p = particles_.back();  // order does not matter: swap the last one in
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    const float cycle = std::max(duration, kMinDuration);
    // One long frame can span several cycles: looping with duration 1, a dt of 2.5 from a cycle's
    // start takes steps of 1, 1 and 0.5 and fires three bursts.
    float left = dt;
    // Paused time emits nothing, not even a pending burst.
    while (emitting_ && dt > 0) {
        if (!burstDone_) {
            burstDone_ = true;
            EmitFromShape(burstCount);
        }
        const float step = std::min(left, cycle - cycleTime_);
        // The fraction carries over: at rate 10, steps of 0.25 s add 2.5 each, so 2 are emitted,
        // then 3.
        emitDebt_ += std::max(emissionRate, 0.0f) * step;
        const int whole = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(whole);
        EmitFromShape(whole);
        cycleTime_ += step;
        left -= step;
        if (cycleTime_ >= cycle) {
            if (looping) {
                cycleTime_ = 0;
                burstDone_ = false;
            } else {
                emitting_ = false;
            }
        }
        if (left <= 0)
            break;
    }

    if (!emitting_ && particles_.empty()) {
        playing_ = false;
        // Reported once: later calls return false until the system is played again.
        if (stopPending_) {
            stopPending_ = false;
            return true;
        }
    }
    return false;
}

void ParticleSystem::RunStopAction() {
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            engine().scenes.Destroy(gameObject());
            break;
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // A zero lifetime counts as fully aged, which avoids the division and gives the end size.
    return math::Lerp(startSize, endSize, p.lifetime > 0 ? p.age / p.lifetime : 1.0f);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return math::Lerp(startColor, endColor, p.lifetime > 0 ? p.age / p.lifetime : 1.0f);
}

}  // namespace engine
