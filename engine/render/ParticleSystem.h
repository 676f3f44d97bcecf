#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ParticleShape {
    Cone,    // from a disc of shapeRadius across the forward axis, spreading up to shapeAngle
    Sphere,  // from inside a ball of shapeRadius, straight outwards
};

// What happens to the object once the system has stopped and its last particle is gone.
enum class ParticleStopAction { None, Disable, Destroy };

struct Particle {
    Vector3 position{0, 0, 0};  // world space
    Vector3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
};

// A particle effect: bursts and a steady rate of particles flying off a shape, ageing, falling
// with gravity and fading from the start to the end colour and size over their life. Simulated
// by the render world once per frame in scaled time, with the engine's random generator, out of
// a pool of maxParticles made when the component wakes (nothing is allocated per frame).
//
// A cycle lasts `duration`: the burst comes at its start and the rate runs through it; a looping
// system starts the next cycle at once, a non-looping one stops emitting. Emission happens in the
// frame's simulation pass, so an effect placed right after it is created emits where it was put.
// Particles leave from the transform's world position and rotation; its scale is not applied.
class ParticleSystem : public Component {
public:
    float duration = 5;
    bool looping = true;
    // Plays each time the component becomes active and enabled.
    bool playOnAwake = true;
    int maxParticles = 1000;
    float emissionRate = 10;  // particles per second while emitting
    int burstCount = 0;       // particles at the start of every cycle
    float lifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    float endSize = 1;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    // Times the standard gravity of 9.81 down.
    float gravityModifier = 0;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  // degrees, cone only
    float shapeRadius = 1;
    ParticleStopAction stopAction = ParticleStopAction::None;

    // Starts a new cycle unless already playing; with children, every active particle system
    // below this one too.
    void Play(bool withChildren = true);
    // Stops emitting; the particles in flight live out their lives.
    void Stop(bool withChildren = true);
    // Removes every particle at once.
    void Clear(bool withChildren = true);
    // `count` particles from the shape now, playing or not (never beyond maxParticles).
    void Emit(int count);

    // From Play until Stop, or until a non-looping system's last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    const std::vector<Particle>& particles() const { return particles_; }
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    // Advances every particle by `dt` seconds, then emits. True when the system has just
    // finished: it was played, has stopped and has no particle left.
    bool Simulate(float dt);
    void RunStopAction();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaySelf();
    void EmitFromShape(int count);

    std::vector<Particle> particles_;
    float cycleTime_ = 0;
    float emitDebt_ = 0;  // fractional particles carried to the next frame
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDone_ = false;
    bool stopPending_ = false;  // played since the stop action last ran
};

}  // namespace engine
